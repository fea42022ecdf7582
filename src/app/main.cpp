// wordchat: parse the command line and hand over to the app.
#include "src/app/App.h"
#include "src/app/CommandLine.h"

int main(int argc, char** argv) {
    App::ParseResult parsed = App::ParseCommandLine(argc, argv);
    if (parsed.exitCode) return *parsed.exitCode;
    return App::Run(parsed.options);
}
