// The analytics events: names, keys and typed values in order, the
// "SendEvent: " line, level timing, the session report and the app links.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "src/analytics/AdsEvents.h"
#include "src/analytics/Analytics.h"
#include "src/analytics/AttributionEvents.h"
#include "src/analytics/EventsManager.h"
#include "src/analytics/LvlEvents.h"
#include "src/analytics/SDKEvents.h"
#include "src/game/GameManager.h"
#include "src/progress/PlayerStatistics.h"
#include "tests/src/analytics/RecordingClients.h"

using namespace Engine;
using namespace std::chrono_literals;
using AnalyticsTesting::RecordingClients;
using Assets::Code::Tavu::SDKEvents;
using TAVU::Analytics::AnalyticsServices;
using TAVU::Analytics::AppLinkResult;
using TAVU::Analytics::EventParams;
using TAVU::Analytics::EventsManager;
using TAVU::Analytics::JsonlEventSink;
using TAVU::Analytics::LvlEvents;
using TAVU::Analytics::TextParams;

namespace {

// A whole second of UTC.
const TimePoint kNoon = TimePoint(std::chrono::seconds(1'800'000'000));

// Each test starts from a fixed time that is moved on with Clock::Advance, so durations are exact.
// The level events are static and outlive a test, so their handlers are cleared afterwards and
// none carries over into the next one.
class AnalyticsEventsTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Override(kNoon, 2h); }
    void TearDown() override {
        Clock::Restore();
        GameManager::LevelStarted.Clear();
        GameManager::LevelFinished.Clear();
    }
    // A scene with the level listener, created as the scene creates it.
    LvlEvents& Listener() {
        Scene& s = harness.GetScene();
        s.BeginBuild();
        LvlEvents* events = s.CreateObject("Analytics", nullptr, true).AddComponent<LvlEvents>();
        events->levelStarted = &GameManager::LevelStarted;
        events->levelFinished = &GameManager::LevelFinished;
        s.EndBuild();
        return *events;
    }

    Harness harness;
    RecordingClients clients;
};

// A raise reaches the listener, which turns level 5 into six ordered parameters, reports them,
// flushes and writes one log line. EventParams is compared as a sequence, so a changed key order
// fails just like a changed value.
TEST_F(AnalyticsEventsTest, ALevelStartIsReportedWithItsKeysInOrderAndLogged) {
    Listener();
    LogCapture log;
    GameManager::LevelStarted.Raise(5);
    const EventParams expected{{"level_number", 5}, {"level_name", std::string("Level_5")},
                               {"level_count", 5},  {"level_diff", std::string("standart")},
                               {"level_loop", 1},   {"level_random", false}};
    ASSERT_EQ(clients.entries.size(), 2u);
    EXPECT_EQ(clients.entries[0].name, "level_start");
    EXPECT_EQ(clients.entries[0].params, expected);
    EXPECT_EQ(clients.entries[1].service, "flush");  // sent at once
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Info);
    // Key and value are joined without a separator and each pair is preceded by a space, which
    // with the space after the colon gives two. The boolean false is written as False.
    EXPECT_EQ(
        log.Entries()[0].message,
        "SendEvent:  level_number5 level_nameLevel_5 level_count5 level_diffstandart level_loop1 "
        "level_randomFalse");
}

TEST_F(AnalyticsEventsTest, ALevelFinishMeasuresWholeSecondsFromTheLatestStart) {
    Listener();
    GameManager::LevelStarted.Raise(2);
    Clock::Advance(30s);
    GameManager::LevelStarted.Raise(2);  // entered again: the clock restarts
    // Timing from the first start would give 30 + 59.9, so 89 whole seconds. The expected 59 shows
    // both that the second start replaced the first and that the fraction is cut off, not rounded
    // up to 60.
    Clock::Advance(59900ms);
    LogCapture log;
    // The arguments are the outcome, the progress and the level number: true, 1, 2 becomes result
    // Won, progress 1 and level_number 2.
    GameManager::LevelFinished.Raise(true, 1, 2);
    const auto finishes = clients.Named("level_finish");
    ASSERT_EQ(finishes.size(), 1u);
    const EventParams expected{{"level_number", 2},
                               {"level_name", std::string("Level_2")},
                               {"level_count", 2},
                               {"level_diff", std::string("standart")},
                               {"level_loop", 1},
                               {"level_random", false},
                               {"result", std::string("Won")},
                               {"time", 59},
                               {"progress", 1}};
    EXPECT_EQ(finishes[0].params, expected);
    EXPECT_EQ(clients.Named("level_start").size(), 2u);
    EXPECT_EQ(
        log.Entries().at(0).message,
        "SendEvent:  level_number2 level_nameLevel_2 level_count2 level_diffstandart level_loop1 "
        "level_randomFalse resultWon time59 progress1");

    GameManager::LevelFinished.Raise(false, 3, 2);
    const auto lost = clients.Named("level_finish").back().params;
    EXPECT_EQ(lost.at(6).second, TAVU::Analytics::ParamValue(std::string("Lost")));
    EXPECT_EQ(lost.at(8).second, TAVU::Analytics::ParamValue(3));
}

TEST_F(AnalyticsEventsTest, TheListenerLeavesTheStaticEventsWithItsScene) {
    const std::size_t before = GameManager::LevelStarted.HandlerCount();
    LvlEvents& events = Listener();
    EXPECT_EQ(GameManager::LevelStarted.HandlerCount(), before + 1);
    // The object is destroyed and a frame is run before the event is raised again. A handler still
    // registered at that point would call into a component that is gone, so leaving the events has
    // to be part of its destruction.
    harness.GetScene().Destroy(&events.GetGameObject());
    harness.StepFrames(1);
    GameManager::LevelStarted.Raise(1);  // reaches nothing freed
    EXPECT_TRUE(clients.entries.empty());
}

struct AdCase {
    const char* name;
    std::function<void()> send;
    EventParams params;
};

// Calls the two reporting interfaces directly, without the level listener. Each call must record
// one event and one flush and write no log line, unlike a level_start that comes from the
// listener, which is logged.
TEST_F(AnalyticsEventsTest, AdEventsHaveTheirKeysAndDefaultsAndAreNotLogged) {
    using Ads = EventsManager::AdsType;
    using Available = EventsManager::Available;
    const std::string inter = Ads::inter, rewarded = Ads::rewarded;
    // Where a call passes no result, the row fixes the text that is filled in: start for
    // SendAdsStart and watched for SendAdsWatch. The fourth row passes x, which must appear
    // unchanged. The last passes neither the random flag nor the difficulty and expects false and
    // standart.
    const AdCase cases[] = {
        {"video_ads_available",
         [&] {
             EventsManager::Instance()->SendAdsAvaliable(inter, "menu", Available::not_available,
                                                         false);
         },
         {{"ad_type", inter},
          {"placement", std::string("menu")},
          {"result", std::string("not_available")},
          {"connection", false}}},
        {"video_ads_started",
         [&] { EventsManager::Instance()->SendAdsStart(rewarded, "skip", true); },
         {{"ad_type", rewarded},
          {"placement", std::string("skip")},
          {"result", std::string("start")},
          {"connection", true}}},
        {"video_ads_watch",
         [&] { EventsManager::Instance()->SendAdsWatch(rewarded, "skip", true); },
         {{"ad_type", rewarded},
          {"placement", std::string("skip")},
          {"result", std::string("watched")},
          {"connection", true}}},
        {"video_ads_watch",
         [&] { AdsEvents::ReportEvents::Instance()->SendAdsWatch(inter, "end", false, "x"); },
         {{"ad_type", inter},
          {"placement", std::string("end")},
          {"result", std::string("x")},
          {"connection", false}}},
        {"level_start",
         [] { AdsEvents::ReportEvents::Instance()->SendLevelStart(4, "Level_4", 4, 1); },
         EventsManager::LevelStartParams(4, "Level_4", 4, 1, false, "standart")},
    };
    EXPECT_EQ(inter, "interstitial");
    EXPECT_EQ(rewarded, "rewarded");
    EXPECT_STREQ(AdsEvents::ReportEvents::Available::success, "success");
    for (const AdCase& c : cases) {
        // The clients live as long as the fixture, so the previous row's records are removed
        // before indices 0 and 1 are read.
        clients.entries.clear();
        LogCapture log;
        c.send();
        ASSERT_EQ(clients.entries.size(), 2u) << c.name;
        EXPECT_EQ(clients.entries[0].name, c.name);
        EXPECT_EQ(clients.entries[0].params, c.params) << c.name;
        EXPECT_EQ(clients.entries[1].service, "flush");
        EXPECT_TRUE(log.Entries().empty()) << c.name;
    }
    EXPECT_EQ(EventsManager::Instance(), EventsManager::Instance());
}

TEST_F(AnalyticsEventsTest, TheSessionReportsWholeSecondsOfUtc) {
    TAVU::PlayerStats::PlayerStatistics::Reset();
    Device::SetServices(nullptr);  // an identifier kept in memory
    SDKEvents::StartGame(Clock::UtcNow());
    // The report cuts both time stamps to whole seconds: 1800000000 + 125.6 is sent as 1800000125.
    // The fields startTime and finishTime keep the fraction, so their difference is the full
    // 125600 ms.
    Clock::Advance(125600ms);  // 2 min 5.6 s
    SDKEvents::FinishGame(Clock::UtcNow());
    const auto sessions = clients.Named("game_session_time");
    ASSERT_EQ(sessions.size(), 1u);
    const TextParams& p = sessions[0].text;
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0].first, "deviceId");
    EXPECT_EQ(p[0].second, Device::DeviceId());
    EXPECT_EQ(p[1], (std::pair<std::string, std::string>("af_event_start", "1800000000")));
    EXPECT_EQ(p[2], (std::pair<std::string, std::string>("af_event_end", "1800000125")));
    EXPECT_EQ(p[3], (std::pair<std::string, std::string>("session_time", "125")));
    EXPECT_EQ(p[4], (std::pair<std::string, std::string>("af_level", "0")));
    EXPECT_EQ(SDKEvents::finishTime - SDKEvents::startTime, 125600ms);

    Assets::Code::Tavu::AttributionEvents::SetInstallAppEvent();
    const auto installs = clients.Named("install_app");
    ASSERT_EQ(installs.size(), 1u);
    EXPECT_EQ(installs[0].text, (TextParams{{"deviceId", Device::DeviceId()}}));
}

// A social SDK that answers with given links, starting uninitialised.
class FakeSocial final : public TAVU::Analytics::ISocialSdk {
public:
    FakeSocial(std::optional<std::string> link, std::optional<std::string> deferred,
               bool initialized)
        : _link(std::move(link)), _deferred(std::move(deferred)), _initialized(initialized) {}
    bool IsInitialized() const override { return _initialized; }
    // done runs before Init returns, and the link callbacks are just as immediate. The whole
    // start-up chain is therefore finished when the scene build ends, and the tests need no frames
    // or waiting.
    void Init(std::function<void()> done) override {
        ++inits;
        _initialized = true;
        done();
    }
    void ActivateApp() override { ++activations; }
    void GetAppLink(std::function<void(const AppLinkResult&)> cb) override {
        ++linkRequests;
        cb(AppLinkResult{_link});
    }
    void FetchDeferredAppLink(std::function<void(const AppLinkResult&)> cb) override {
        cb(AppLinkResult{_deferred});
    }
    // The counters are static because the object itself is handed over to AnalyticsServices and
    // the tests keep no pointer to it. They carry over between tests, so each test that reads them
    // sets them to zero first.
    static inline int inits = 0, activations = 0, linkRequests = 0;

private:
    std::optional<std::string> _link, _deferred;
    bool _initialized;
};

struct LinkCase {
    std::optional<std::string> link;
    std::optional<std::string> deferred;
    int deepLinkErrors;
    int deferredInfos;
};

class AppLinkTest : public ::testing::TestWithParam<LinkCase> {
protected:
    void TearDown() override { AnalyticsServices::Reset(); }
};

TEST_P(AppLinkTest, LinksAreReadAsUrisAndNeverLogged) {
    const LinkCase& c = GetParam();
    FakeSocial::inits = FakeSocial::activations = FakeSocial::linkRequests = 0;
    // The fake has to be installed before the scene is built, because the component uses it during
    // the build. Ownership goes to AnalyticsServices, and TearDown resets that static state.
    AnalyticsServices::SetSocial(std::make_unique<FakeSocial>(c.link, c.deferred, false));
    Harness harness;
    LogCapture log;
    Scene& s = harness.GetScene();
    s.BeginBuild();
    s.CreateObject("Analytics", nullptr, true).AddComponent<TAVU::Analytics::Analytics>();
    s.EndBuild();
    EXPECT_EQ(FakeSocial::inits, 1);
    EXPECT_EQ(FakeSocial::activations, 1);
    EXPECT_EQ(FakeSocial::linkRequests, 1);
    EXPECT_EQ(log.Count("DeepLinkCallback ALARM!!!!!!!"), c.deepLinkErrors);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "DeepLinkCallback ALARM!!!!!!!"),
              c.deepLinkErrors);
    EXPECT_EQ(log.Count("DeferredDeepLinkCallback_ALARM!!!!!!!"), c.deferredInfos);
    EXPECT_EQ(log.CountContaining(LogLevel::Info, "DeferredDeepLinkCallback_ALARM!!!!!!!"),
              c.deferredInfos);
    // The total equals the two expected counts, so no other line was written; a separate log entry
    // showing a link would make this fail.
    EXPECT_EQ(static_cast<int>(log.Entries().size()), c.deepLinkErrors + c.deferredInfos);
}

// The first link passes because its query has the key request_ids. In the third row request_ids is
// a value and ref is the key, so it counts as an error like the second. Text that is no URI, an
// empty link and no link give no error. A deferred link that is missing or empty gives the info
// line.
INSTANTIATE_TEST_SUITE_P(
    Links, AppLinkTest,
    ::testing::Values(
        LinkCase{"https://example.com/open?request_ids=7", "https://example.com/i", 0, 0},
        LinkCase{"https://example.com/open?ref=ad", std::nullopt, 1, 1},
        LinkCase{"https://example.com/open?ref=request_ids", std::string(), 1, 1},
        LinkCase{"not a link ?request_ids", std::nullopt, 0, 1},  // not a URI: ignored
        LinkCase{std::string(), std::nullopt, 0, 1},
        LinkCase{std::nullopt, "https://example.com/install", 0, 0}));

TEST(AnalyticsSdkTest, AnInitialisedSdkIsOnlyToldTheAppWasActivated) {
    FakeSocial::inits = FakeSocial::activations = FakeSocial::linkRequests = 0;
    // This link has no request_ids and would log an error if it were fetched, so the empty log
    // backs up the zero count: an initialised SDK is not asked for links.
    AnalyticsServices::SetSocial(
        std::make_unique<FakeSocial>("https://e.com/?a=1", std::nullopt, true));
    Harness harness;
    LogCapture log;
    Scene& s = harness.GetScene();
    s.BeginBuild();
    s.CreateObject("Analytics", nullptr, true).AddComponent<TAVU::Analytics::Analytics>();
    s.EndBuild();
    EXPECT_EQ(FakeSocial::inits, 0);
    EXPECT_EQ(FakeSocial::activations, 1);
    EXPECT_EQ(FakeSocial::linkRequests, 0);
    EXPECT_TRUE(log.Entries().empty());
    AnalyticsServices::Reset();
}

TEST(JsonlEventSinkTest, WritesOneTypedLinePerEventInOrderAndAppends) {
    // The process id keeps parallel runs apart. Leftovers of the same name are deleted first,
    // because the sink appends and old lines would shift the expected ones.
    const auto dir =
        std::filesystem::temp_directory_path() / ("wordchat-sink-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "nested" / "analytics.jsonl").string();
    {
        JsonlEventSink sink;
        ASSERT_TRUE(sink.Open(path));
        sink.ReportEvent("level_start", {{"level_number", 3},
                                         {"level_name", std::string("Level_\"3\"")},
                                         {"level_random", false}});
        // Written at once: readable before the sink closes.
        std::ifstream early(path);
        std::string first;
        std::getline(early, first);
        // Parameters are written as an array of pairs, which keeps their order and types: 3 is a
        // bare number, false a bare word, and quotes inside a string are escaped.
        EXPECT_EQ(first,
                  R"({"service":"analytics","event":"level_start","params":[["level_number",3],)"
                  R"(["level_name","Level_\"3\""],["level_random",false]]})");
        // ReportEvent lines carry the service analytics and SendEvent lines attribution; values
        // sent this way are text, so 125 appears in quotes.
        sink.SendEvent("game_session_time", {{"session_time", "125"}});
    }
    {
        JsonlEventSink again;
        ASSERT_TRUE(again.Open(path));
        again.SendEvent("install_app", {{"deviceId", "abc"}});
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(
        lines[1],
        R"({"service":"attribution","event":"game_session_time","params":[["session_time","125"]]})");
    EXPECT_EQ(lines[2],
              R"({"service":"attribution","event":"install_app","params":[["deviceId","abc"]]})");
    std::filesystem::remove_all(dir);
}

TEST(JsonlEventSinkTest, AnUnwritableFileIsReportedOnceAndEventsAreDropped) {
    JsonlEventSink sink;
    LogCapture log;
    // On Linux no directory can be created under /proc, even by root, so opening fails whatever
    // rights the test has.
    EXPECT_FALSE(sink.Open("/proc/wordchat-cannot/analytics.jsonl"));
    // A sink that failed to open may still be called; the event is dropped without a second
    // warning.
    sink.ReportEvent("level_start", {});
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "cannot open the analytics file"), 1);
    EXPECT_EQ(log.Entries().size(), 1u);
}

// What an earlier run or a stranger left at the path: a line cut off by a
// full disk gets the next event on a line of its own; a FIFO (which would
// block start-up until someone read it) is refused at once.
TEST(JsonlEventSinkTest, ATornTailGetsANewLineAndAFifoIsRefused) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("wordchat-torn-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "analytics.jsonl").string();
    // The temporary stream closes at the end of the statement, so the text is written before the
    // sink opens the file. The second line deliberately has no newline at its end.
    std::ofstream(path) << "{\"service\":\"analytics\"}\n{\"serv";
    {
        JsonlEventSink sink;
        ASSERT_TRUE(sink.Open(path));
        sink.SendEvent("install_app", {});
        // Two events show that the extra newline is added once: the result is the whole line, the
        // torn one and two event lines, with no blank line between.
        sink.SendEvent("install_app", {});
    }
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string event = R"({"service":"attribution","event":"install_app","params":[]})";
    EXPECT_EQ(lines,
              (std::vector<std::string>{"{\"service\":\"analytics\"}", "{\"serv", event, event}));
    // A file it makes is the user's alone.
    {
        JsonlEventSink fresh;
        ASSERT_TRUE(fresh.Open((dir / "new.jsonl").string()));
    }
    // perms::all masks the mode down to the nine permission bits, leaving 0600 to compare.
    EXPECT_EQ(
        std::filesystem::status(dir / "new.jsonl").permissions() & std::filesystem::perms::all,
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    const std::string fifo = (dir / "fifo.jsonl").string();
    // Mode 0600 lets the owner read and write, so the refusal comes from the file type and not
    // from missing rights.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    LogCapture log;
    JsonlEventSink blocked;
    EXPECT_FALSE(blocked.Open(fifo));
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "not a regular file"), 1);
    std::filesystem::remove_all(dir);
}

}  // namespace
