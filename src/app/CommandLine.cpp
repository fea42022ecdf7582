/*
 * Turns the program's arguments into Options and a Command, or into an exit code when the run
 * should end at once. ParseCommandLine declares the global options and the subcommands, lets CLI11
 * parse and check them, and then applies what needs a second step: the render size, values that
 * must be known as given or not, the log level and the chosen command. Parser errors and a bad
 * size leave through the same catch block.
 */
#include "src/app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdlib>

#include "src/app/Version.h"

namespace App {

namespace {
// "540x960" -> 540, 960.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Both numbers must use up their whole part. For "540x960" the x is at 3 and each stoi reads 3
    // characters; "540x960px" fails because 3 of the last 5 are read.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t used = 0;
        int w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        int h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
        // Both limits are allowed values. The outputs are written only after this test, so a
        // failed call leaves them untouched.
        if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        // stoi throws on text without a number, such as the empty half of "540x", and on one too
        // large for an int.
        return false;
    }
}
}  // namespace

const char* CommandName(Command command) {
    switch (command) {
        case Command::Play:
            return "play";
        case Command::Autoplay:
            return "autoplay";
        case Command::CheckContent:
            return "check-content";
        case Command::Screenshot:
            return "screenshot";
        case Command::DumpScene:
            return "dump-scene";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // about a new command without a name.
    return "play";
}

ParseResult ParseCommandLine(int argc, char** argv) {
    ParseResult result;
    Options& o = result.options;
    CLI::App app{"wordchat: a word puzzle played as a phone chat", "wordchat"};
    app.set_version_flag("--version", std::string("wordchat ") + kVersion);
    app.require_subcommand(0, 1);
    // Lets global options follow the subcommand, as in "autoplay --seed 5". Subcommands inherit
    // this setting when they are made, so it must come before the first add_subcommand.
    app.fallthrough();

    std::string logLevel = "info";
    // Parsed into a local because 0 is a valid seed: whether the option was given is told by its
    // count, not by its value. The app link below works the same way.
    std::uint64_t seed = 0;
    auto* seedOpt = app.add_option("--seed", seed,
                                   "Seed of the shared random generator (default: from the clock)");
    app.add_option("--content", o.contentDir,
                   "Content directory (default: the shipped assets/content)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--data-dir", o.dataDir, "Data directory for prefs.json and device_id")
        ->check(CLI::Validator(
            [](std::string& dir) {
                // Most likely an unset variable: the default folder would
                // be played over without a word.
                return dir.empty() ? std::string(
                                         "an empty folder name; pass a folder, or leave "
                                         "--data-dir out for the default one")
                                   : std::string();
            },
            "DIR"));
    app.add_option("--fixed-step", o.fixedStep, "Every frame lasts exactly S seconds")
        ->check(CLI::Range(0.0001f, 1.0f));
    app.add_option("--log-file", o.logFile, "Write the log to FILE (default: standard error)");
    app.add_option("--log-level", logLevel, "Lowest level logged")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    std::string appLink;
    auto* appLinkOpt = app.add_option("--app-link", appLink, "The link the game was opened with")
                           ->type_name("URL");
    app.add_flag("--mute", o.mute, "No sound this run");
    app.add_option(
           "--start", o.start,
           "Start at conversation ID (as in level_table.json) and message MESSAGE (default 0); "
           "a preview: the saved game is read but never written, however far it is played")
        ->type_name("ID[:MESSAGE]");

    app.add_option("--replay", o.replay,
                   "Feed an input script through the real input path (play, screenshot, "
                   "dump-scene)")
        ->type_name("FILE");

    auto* play = app.add_subcommand("play", "The game in a window (the default)");
    play->add_option("--record", o.record,
                     "Write every input event of this session as an input script")
        ->type_name("FILE");
    play->add_flag("--watch", o.watch,
                   "Reload the content when a file changes and rebuild the current message");
    auto* autoplay = app.add_subcommand("autoplay", "Headless: a bot plays N conversations");
    autoplay->add_option("--conversations", o.conversations, "Conversations to play")
        ->check(CLI::PositiveNumber);
    autoplay->add_option("--mistakes", o.mistakes, "Chance of a wrong move, 0 to 1 (default 0)")
        ->check(CLI::Range(0.0, 1.0));
    autoplay
        ->add_option("--hints", o.hints,
                     "Chance of buying a hint when one is for sale, 0 to 1 (default 0)")
        ->check(CLI::Range(0.0, 1.0));
    auto* check =
        app.add_subcommand("check-content", "Load and check the content; exit 1 on errors");
    check->add_flag("--watch", o.watch, "Check again on every change of the content folder");
    check->add_flag("--table", o.table,
                    "Print the content as a table: conversation, messages, kinds, cells, longest "
                    "word, sticker");

    std::string size;
    auto* screenshot =
        app.add_subcommand("screenshot", "Headless: run T seconds and write one frame as PNG");
    screenshot->add_option("--out", o.out, "PNG file to write")->required();
    auto* dump = app.add_subcommand("dump-scene",
                                    "Headless: run T seconds and print the scene tree as JSON");
    // Both commands write into the same variables, which cannot clash because at most one
    // subcommand is accepted.
    for (CLI::App* sub : {screenshot, dump}) {
        sub->add_option("--seconds", o.seconds, "Game seconds to run first")
            ->check(CLI::NonNegativeNumber);
        sub->add_option("--size", size, "Render size WxH (default 540x960)");
        sub->add_flag("--autoplay", o.autoplay, "The bot plays meanwhile");
    }

    try {
        app.parse(argc, argv);
        // Checked inside the try so that a bad size is reported like any other usage error. An
        // empty text keeps the default width and height.
        if (!size.empty() && !ParseSize(size, o.width, o.height)) {
            throw CLI::ValidationError("--size",
                                       "expected WxH such as 540x960, got '" + size + "'");
        }
    } catch (const CLI::ParseError& e) {
        // Help and version exit 0; any usage error exits 2.
        result.exitCode = app.exit(e) == 0 ? 0 : 2;
        return result;
    }

    if (seedOpt->count() > 0) o.seed = seed;
    if (appLinkOpt->count() > 0) o.appLink = appLink;
    // The IsMember check above has already limited the text to the three level names.
    Engine::ParseLogLevel(logLevel, o.logLevel);
    // Neither "play" nor a call without a subcommand has a branch here; both keep the command that
    // Options starts with.
    if (autoplay->parsed())
        o.command = Command::Autoplay;
    else if (app.got_subcommand("check-content"))
        o.command = Command::CheckContent;
    else if (screenshot->parsed())
        o.command = Command::Screenshot;
    else if (dump->parsed())
        o.command = Command::DumpScene;
    return result;
}

}  // namespace App
