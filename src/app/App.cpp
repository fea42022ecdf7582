#include "src/app/App.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "src/content/ContentCheck.h"

namespace App {

namespace {
// Shared set-up of every command: log, random seed, time.
bool SetUpRuntime(const Options& o) {
    if (!o.logFile.empty() && !Engine::Log::OpenFile(o.logFile)) {
        std::fprintf(stderr, "wordchat: cannot open the log file %s; check the folder exists and is writable\n",
                     o.logFile.c_str());
        return false;
    }
    Engine::Log::SetMinimumLevel(o.logLevel);
    if (o.seed) Engine::Random::Seed(*o.seed);
    else Engine::Random::SeedFromClock();
    Engine::Time::SetFixedStep(o.fixedStep);
    return true;
}
}  // namespace

std::string AssetsDir() {
    // A checkout run from its top folder, else the source tree it was built from.
    if (std::filesystem::is_directory("assets/content")) return "assets";
    return std::string(WORDCHAT_SOURCE_DIR) + "/assets";
}

std::string ContentDir(const Options& options) {
    return options.contentDir.empty() ? AssetsDir() + "/content" : options.contentDir;
}

int Run(const Options& options) {
    if (!SetUpRuntime(options)) return 2;
    if (options.command == Command::CheckContent) return CheckContentMain(ContentDir(options), std::cout);
    std::fprintf(stderr, "wordchat: '%s' is not built yet in this version\n", CommandName(options.command));
    return 2;
}

}  // namespace App
