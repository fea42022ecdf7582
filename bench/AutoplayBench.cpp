// Autoplay speed on the shipped content: the bot plays conversation after
// conversation headless at the fixed step of 1/60 s, as `wordchat autoplay`
// does. Each iteration is one finished conversation; the counter
// game_s_per_wall_s is game seconds played per wall-clock second.
//
// The progress and the chat history are saved as the game saves them:
// durably (fsync), on the save writer's thread, so the speed still depends
// somewhat on the disk under the data folder: /disk keeps it in the
// temporary folder, /memory in /dev/shm (where there is one), which leaves
// the game and the bot alone in the figure. The writes still waiting when
// the last conversation ends are flushed outside the timing.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveWriter.h"
#include "src/app/App.h"
#include "src/app/GameScene.h"
#include "src/bot/Autoplay.h"
#include "src/content/ContentCheck.h"
#include "src/content/ContentSet.h"
#include "src/messenger/ChatHistory.h"
#include "src/progress/PlayerStatistics.h"

using TAVU::PlayerStats::PlayerStatistics;

namespace {

const std::string kAssets = std::string(WORDCHAT_SOURCE_DIR) + "/assets";

void BM_AutoplayShippedContent(benchmark::State& state) {
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    ContentSet content;
    std::vector<ContentProblem> problems;
    if (!LoadCheckedContent(kAssets + "/content", content, problems)) {
        state.SkipWithError("the shipped content does not load");
        return;
    }
    content.MakeResourceRoot();
    Engine::AssetStore::Shared().SetAssetRoot(kAssets);
    App::LoadSounds(kAssets);
    std::string error;
    if (!Engine::FontLibrary::EnsureShared(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const bool inMemory = state.range(0) == 1;
    if (inMemory && !std::filesystem::is_directory("/dev/shm")) {
        state.SkipWithError("no /dev/shm here");
        return;
    }
    const std::filesystem::path data =
        (inMemory ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
        ("wordchat-bench-autoplay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    auto writer = std::make_unique<Engine::SaveWriter>();
    auto prefs = std::make_unique<Engine::Prefs>((data / "prefs.json").string(), writer.get());
    auto history = std::make_unique<ChatHistory>((data / "chat.json").string(), writer.get());
    ChatHistory::SetShared(history.get());
    PlayerStatistics::Reset();
    PlayerStatistics::SetUp(prefs.get(),
                            [&content](int id) { return content.FindLevelsByInstanceID(id); });
    Engine::Random::Seed(1);
    Engine::Time::Reset();
    Engine::Time::SetFixedStep(1.0f / 60.0f);
    App::GameScene game = App::BuildGameScene(content);
    Engine::SetScreenSize(*game.scene, 540, 960);

    {
        Bot::PlayerBot::Settings settings;
        settings.seed = 1;
        Bot::PlayerBot bot(*game.scene, settings);
        const double start = Engine::Time::GameTime();
        long frames = 0;
        for (auto _ : state) {
            // One conversation, with its result screen closed at the start
            // of the next iteration.
            while (bot.TakeFinished().empty()) {
                Bot::StepWithBot(*game.scene, bot);
                ++frames;
                if (bot.SecondsSinceAdvance() > 120) {
                    state.SkipWithError(("stuck at " + bot.Where()).c_str());
                    break;
                }
            }
        }
        const double played = Engine::Time::GameTime() - start;
        state.counters["game_s_per_wall_s"] =
            benchmark::Counter(played, benchmark::Counter::kIsRate);
        state.counters["frames_per_wall_s"] =
            benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        state.counters["game_s_per_conversation"] =
            benchmark::Counter(played, benchmark::Counter::kAvgIterations);
    }
    writer->Flush();
    game.scene.reset();
    PlayerStatistics::Reset();
    ChatHistory::SetShared(nullptr);
    history.reset();
    prefs.reset();
    writer.reset();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_AutoplayShippedContent)
    ->ArgName("memory")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
