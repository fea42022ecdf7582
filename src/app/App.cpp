#include "src/app/App.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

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

int Run(const Options& options) {
    if (!SetUpRuntime(options)) return 2;
    std::fprintf(stderr, "wordchat: '%s' is not built yet in this version\n", CommandName(options.command));
    return 2;
}

}  // namespace App
