#include "src/app/App.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>

#include "engine/backend/headless/InputScript.h"
#include "engine/backend/headless/SceneDump.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/backend/sdl/Window.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveWriter.h"
#include "src/analytics/AnalyticsClients.h"
#include "src/app/AuthorChecks.h"
#include "src/app/GameScene.h"
#include "src/app/StartPoint.h"
#include "src/bot/Autoplay.h"
#include "src/content/ContentCheck.h"
#include "src/content/ContentProblem.h"
#include "src/content/ContentSet.h"
#include "src/effects/SoundMute.h"
#include "src/feedback/Sounds.h"
#include "src/game/ContentReloader.h"
#include "src/game/GameManager.h"
#include "src/messenger/ChatHistory.h"
#include "src/progress/PlayerStatistics.h"
#include "src/progress/RewardsStore.h"

namespace App {

namespace {
// Frames of headless runs are this long unless --fixed-step says otherwise.
constexpr float kHeadlessStep = 1.0f / 60.0f;

// Standard output and error through stdio, not std::cout and std::cerr: the
// page links this file for RunPlay, and their static set-up would bring every
// locale facet of the C++ library into it (its code never uses a stream).
void PrintError(const std::string& line) {
    std::fputs(("wordchat: " + line + "\n").c_str(), stderr);
}
class StdioBuffer final : public std::streambuf {
public:
    explicit StdioBuffer(std::FILE* file) : _file(file) {}

private:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, _file) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), _file));
    }
    int sync() override { return std::fflush(_file) == 0 ? 0 : -1; }

    std::FILE* _file;
};
std::ostream& Stdout() {
    static StdioBuffer buffer(stdout);
    static std::ostream stream(&buffer);
    return stream;
}
std::ostream& Stderr() {
    static StdioBuffer buffer(stderr);
    static std::ostream stream(&buffer);
    return stream;
}

// Shared set-up of every command: log, random seed, time.
bool SetUpRuntime(const Options& o) {
    if (!o.logFile.empty() && !Engine::Log::OpenFile(o.logFile)) {
        std::fprintf(
            stderr,
            "wordchat: cannot open the log file %s; check the folder exists and is writable\n",
            o.logFile.c_str());
        return false;
    }
    Engine::Log::SetMinimumLevel(o.logLevel);
    if (o.seed)
        Engine::Random::Seed(*o.seed);
    else
        Engine::Random::SeedFromClock();
    Engine::Time::SetFixedStep(o.fixedStep);
    return true;
}

// Everything a command that runs the game needs, alive for the whole run.
struct Session {
    ~Session() { ChatHistory::SetShared(nullptr); }

    // Held for the whole run, so that no second game writes the same save.
    Engine::FolderLock lock;
    // Another game holds the folder: this run (a --start preview) saves nothing.
    bool readOnly = false;
    ContentSet content;
    // Saves reach the disk on its thread; gone (everything written) before
    // the lock is let go.
    Engine::SaveWriter writer;
    std::unique_ptr<Engine::Prefs> prefs;
    std::unique_ptr<ChatHistory> history;
    GameScene game;
};

// Loads the content (refusing content with errors), the progress store and
// the fonts, and builds the scene. Returns the exit code on failure.
int OpenSession(const Options& options, Session& session) {
    // Refused up front: a file in the way would make every save fail quietly.
    const std::string dataDir = ResolveDataDir(options);
    if (std::string error; !Engine::EnsureFolder(dataDir, error)) {
        PrintError("cannot use the data directory " + dataDir + " (" + error +
                   "); pass a folder with --data-dir");
        return 1;
    }
    std::string lockError;
    switch (session.lock.Acquire(dataDir, lockError)) {
        case Engine::FolderLock::Result::Locked:
            break;
        case Engine::FolderLock::Result::Busy:
            if (options.start.empty()) {
                const std::string why =
                    "another wordchat is already running on the data directory " + dataDir +
                    "; two games on one folder would overwrite each other's progress. Close the "
                    "other one, or pass another folder with --data-dir";
                PrintError(why);
                if (options.command == Command::Play) {
                    // A player who started it from a menu sees no standard error.
                    Engine::ShowStartError(
                        "wordchat cannot start",
                        "Another wordchat is already running on the data folder\n" + dataDir +
                            "\n\nTwo games on one folder would overwrite each other's "
                            "progress.\nClose the other one, or start this one with another "
                            "--data-dir.");
                }
                return 1;
            }
            session.readOnly = true;
            Engine::Log::Info("another wordchat is running on " + dataDir +
                              "; this preview saves nothing");
            break;
        case Engine::FolderLock::Result::Failed:
            // A read-only folder: the saves will fail and say so themselves.
            Engine::Log::Warning("cannot lock the data directory (" + lockError +
                                 "); a second game on it would not be stopped");
            break;
    }

    std::vector<ContentProblem> problems;
    const std::string dir = ContentDir(options);
    // Image sprites name paths under the assets folder, wherever we run from.
    Engine::AssetStore::Shared().SetAssetRoot(AssetsDir());
    const bool ok = LoadCheckedContent(dir, session.content, problems);
    // Through the log, so that --log-level and --log-file hold for them too.
    for (const ContentProblem& p : problems)
        Engine::Log::Write(p.severity == ProblemSeverity::Warning ? Engine::LogLevel::Warning
                                                                  : Engine::LogLevel::Error,
                           FormatProblem(p));
    if (!ok || HasErrors(problems)) {
        Engine::Log::Error("the content in " + dir +
                           " has errors; fix them (wordchat check-content lists them)");
        return 1;
    }
    session.content.MakeResourceRoot();

    std::string fontError;
    if (!Engine::FontLibrary::EnsureShared(fontError)) {
        Engine::Log::Error(fontError);
        return 1;
    }
    LoadSounds(AssetsDir());

    Engine::Device::Desktop()->SetDataDirectory(dataDir);
    // What a killed run of an earlier version left of its earnings file.
    Engine::RemoveStaleTempFiles(dataDir + "/" +
                                 std::string(TAVU::PlayerStats::RewardsStore::LegacyFileName));
    session.prefs = std::make_unique<Engine::Prefs>(dataDir + "/prefs.json", &session.writer);
    if (session.readOnly) session.prefs->HoldWrites();
    session.history = std::make_unique<ChatHistory>(dataDir + "/chat.json", &session.writer);
    ChatHistory::SetShared(session.history.get());
    TAVU::Analytics::AnalyticsServices::UseEmbeddedSink(dataDir, options.appLink);
    SoundMute::SetUp(session.prefs.get(), options.mute);
    TAVU::PlayerStats::PlayerStatistics::SetUp(session.prefs.get(), [&session](int id) {
        return session.content.FindLevelsByInstanceID(id);
    });
    StartRequest start;
    if (!options.start.empty()) {
        std::string error;
        if (!ParseStart(options.start, session.content, start, error)) {
            PrintError(error);
            return 2;
        }
        ApplyStart(start, session.content.Table(), *session.prefs);
    }
    session.game = BuildGameScene(session.content);
    return 0;
}

// The bot's own generator: from --seed (so a run can be repeated), else the clock.
Bot::PlayerBot::Settings BotSettings(const Options& options) {
    Bot::PlayerBot::Settings bot;
    bot.seed = options.seed
                   ? *options.seed * 0x9E3779B97F4A7C15ull + 1
                   : static_cast<std::uint64_t>(Engine::Clock::UtcNow().time_since_epoch().count());
    bot.habits.mistakeChance = options.mistakes;
    bot.habits.hintChance = options.hints;
    return bot;
}

// Headless runs render nothing and step at the fixed step.
void SetUpHeadless(Session& session, const Options& options) {
    if (Engine::Time::FixedStep() <= 0) Engine::Time::SetFixedStep(kHeadlessStep);
    Engine::SetScreenSize(*session.game.scene, options.width, options.height);
}

// Runs the scene headless for the given game seconds, the bot playing with
// --autoplay, or the script of --replay fed in.
void RunHeadless(Session& session, const Options& options, const Engine::InputScript* script) {
    SetUpHeadless(session, options);
    const int frames = std::max(
        1, static_cast<int>(std::ceil(options.seconds / Engine::Time::FixedStep() - 1e-6)));
    Engine::Scene& scene = *session.game.scene;
    if (script) {
        Engine::InputScriptPlayer player(
            *script, [&scene](int w, int h) { Engine::SetScreenSize(scene, w, h); });
        for (int i = 0; i < frames && !Engine::QuitSignal(); ++i) {
            Engine::Input::BeginFrame();
            player.Feed(Engine::Time::GameTime(), Engine::Device::ScreenSize());
            scene.Frame(0);
        }
        return;
    }
    if (!options.autoplay) {
        for (int i = 0; i < frames && !Engine::QuitSignal(); ++i) scene.Frame(0);
        return;
    }
    Bot::PlayerBot bot(scene, BotSettings(options));
    for (int i = 0; i < frames && !Engine::QuitSignal(); ++i) Bot::StepWithBot(scene, bot);
}

// Returns with everything saved on disk (and its failures logged).
void Quit(Session& session) {
    QuitGame(session.game);
    session.writer.Flush();
}

// A headless run stopped by SIGINT or SIGTERM: a clean quit, without the
// run's output, and the shell's exit code for the signal.
int QuitOnSignal(Session& session, int signal) {
    Quit(session);
    return 128 + signal;
}
}  // namespace

// Here rather than beside the parser: the page links no command line.
std::string ResolveDataDir(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/wordchat";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/wordchat";
    return ".wordchat";
}

std::string AssetsDir() {
    // A checkout run from its top folder, else the source tree it was built from.
    if (std::filesystem::is_directory("assets/content")) return "assets";
    return std::string(WORDCHAT_SOURCE_DIR) + "/assets";
}

std::string ContentDir(const Options& options) {
    return options.contentDir.empty() ? AssetsDir() + "/content" : options.contentDir;
}

namespace {
// --replay's script, checked whole before anything runs; false when it
// cannot be used (the reason printed).
bool LoadReplay(const Options& options, std::optional<Engine::InputScript>& script) {
    if (options.replay.empty()) return true;
    const bool fits = options.command == Command::Play || options.command == Command::Screenshot ||
                      options.command == Command::DumpScene;
    if (!fits || options.autoplay) {
        PrintError("--replay works with play, screenshot and dump-scene, without --autoplay");
        return false;
    }
    std::string error;
    script.emplace();
    if (!Engine::LoadInputScript(options.replay, *script, error)) {
        PrintError("cannot replay " + error);
        return false;
    }
    return true;
}
}  // namespace

int RunPlay(const Options& options) {
    if (!SetUpRuntime(options)) return 2;
    std::optional<Engine::InputScript> script;
    if (!LoadReplay(options, script)) return 2;
    auto owned = std::make_unique<Session>();
    Session& session = *owned;
    if (int code = OpenSession(options, session)) return code;
    if (options.watch) {
        auto* reloader = session.game.manager->GetGameObject().AddComponent<ContentReloader>();
        reloader->dir = ContentDir(options);
    }
    Engine::WindowOptions window;
    std::unique_ptr<Engine::InputScriptPlayer> player;
    if (script) {
        player = std::make_unique<Engine::InputScriptPlayer>(*script);
        window.beforeFrame = [&player] {
            player->Feed(Engine::Time::GameTime(), Engine::Device::ScreenSize());
            return !player->Done();
        };
    }
    std::unique_ptr<Engine::InputScriptRecorder> recorder;
    if (!options.record.empty()) {
        recorder = std::make_unique<Engine::InputScriptRecorder>(
            [] { return Engine::Device::ScreenSize(); }, [] { return Engine::Time::GameTime(); });
    }
    const auto quit = [&session, &recorder, &options] {
        Quit(session);
        if (!recorder) return;
        std::string error;
        if (recorder->Save(options.record, error)) {
            Engine::Log::Info("input script written to " + options.record);
        } else {
            Engine::Log::Error("cannot write the input script: " + error);
        }
    };
    std::string error;
    int code = Engine::RunWindowed(*session.game.scene, window, quit, &error);
    if (code != 0) {
        Engine::Log::Error(error);
    }
#ifdef __EMSCRIPTEN__
    // In the browser the frames run after this returns, for as long
    // as the page is open.
    static std::unique_ptr<Session> page;
    if (code == 0) page = std::move(owned);
#endif
    return code;
}

void LoadSounds(const std::string& assetsDir) {
    for (const std::string& problem :
         Engine::LoadWavClips(assetsDir + "/sounds", Feedback::SoundNames()))
        Engine::Log::Warning("cannot load the sound " + problem +
                             "; rebuild the sounds with tools/make-sounds");
}

int Run(const Options& options) {
    if (options.command == Command::Play) return RunPlay(options);
    if (!SetUpRuntime(options)) return 2;
    if (options.command == Command::CheckContent) {
        return options.watch ? WatchContent(ContentDir(options), Stdout())
                             : CheckContentForAuthors(ContentDir(options), Stdout(), options.table);
    }
    std::optional<Engine::InputScript> script;
    if (!LoadReplay(options, script)) return 2;

    auto owned = std::make_unique<Session>();
    Session& session = *owned;
    if (int code = OpenSession(options, session)) return code;

    switch (options.command) {
        case Command::Autoplay: {
            // Stopped from outside, a headless run still quits cleanly (the
            // session event is written); the window loop installs the same guard.
            Engine::QuitSignalGuard signals;
            SetUpHeadless(session, options);
            Bot::AutoplaySettings settings;
            settings.conversations = options.conversations;
            settings.bot = BotSettings(options);
            const int code = Bot::RunAutoplay(*session.game.scene, settings, Stdout(), Stderr());
            Quit(session);
            return code;
        }
        case Command::Screenshot: {
            Engine::QuitSignalGuard signals;
            RunHeadless(session, options, script ? &*script : nullptr);
            if (const int signal = Engine::QuitSignal()) return QuitOnSignal(session, signal);
            std::string error;
            const bool ok = Engine::RenderToPng(*session.game.scene, options.width, options.height,
                                                options.out, error);
            Quit(session);
            if (!ok) {
                Engine::Log::Error("cannot write the screenshot " + options.out + ": " + error);
                return 1;
            }
            return 0;
        }
        case Command::DumpScene: {
            Engine::QuitSignalGuard signals;
            RunHeadless(session, options, script ? &*script : nullptr);
            if (const int signal = Engine::QuitSignal()) return QuitOnSignal(session, signal);
            Stdout() << Engine::DumpSceneJson(*session.game.scene, options.width, options.height);
            Quit(session);
            return 0;
        }
        default:
            break;
    }
    return 2;
}

}  // namespace App
