// The level loop driven through the game manager: start-up, puzzles, replies,
// the end of a conversation, the result screen and the way back.
#include "src/game/GameManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentSet.h"
#include "src/content/ResultMessageData.h"
#include "src/game/LevelController.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"
#include "tests/src/messenger/ChatProbe.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::WindowsManager::IWindow;
using TAVU::WindowsManager::WindowManager;
using TAVU::WindowsManager::Windows;

namespace {

LevelsData::Words Puzzle(LevelsData::MessageType type, const char16_t* word) {
    LevelsData::Words w;
    w.Type = type;
    w.SetFinalWord(word);
    return w;
}

// answer is the contact's line that opens the message, and reply is the text the player's bubble
// shows once sent.
LevelsData::Message Msg(const char16_t* answer, const char16_t* reply,
                        std::vector<LevelsData::Words> puzzles) {
    LevelsData::Message m;
    m.answer = answer;
    m.finalMessage = reply;
    m.message = std::move(puzzles);
    return m;
}

// Two conversations: "mum" with one message, "sam" with two.
class GameManagerTest : public ::testing::Test {
protected:
    // Prepares clock, storage and content but no scene: each test calls StartRun for that, after
    // any change to the prefs. The fixed step of 1/60 s turns frame counts into times, so 90
    // frames are 1.5 s.
    void SetUp() override {
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
        // Process id and test name keep parallel runs apart, and remove_all drops what an aborted
        // run may have left, so the prefs start empty.
        dir = std::filesystem::temp_directory_path() /
              ("wordchat-gm-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        prefs = std::make_unique<Prefs>((dir / "prefs.json").string());

        ResultMessageData& result = content.AddResult("results/wink");
        result.winMessage = u"See you!";
        LevelsData& mum = content.AddLevels("conversations/mum");
        mum.nickName = u"Mum";
        mum.resultMessage = &result;
        mum.AddMessage(Msg(u"Dinner?", u"yes please",
                           {Puzzle(LevelsData::MessageType::Default, u"YES"),
                            Puzzle(LevelsData::MessageType::Gap, u"PLEASE")}));
        LevelsData& sam = content.AddLevels("conversations/sam");
        sam.nickName = u"Sam";
        sam.AddMessage(Msg(u"Trip?", u"sure", {Puzzle(LevelsData::MessageType::Default, u"SURE")}));
        sam.AddMessage(
            Msg(u"When?", u"now", {Puzzle(LevelsData::MessageType::WithoutEmoji, u"NOW")}));
        // The order of the rows is the order of play: mum is reached with 0 finished
        // conversations, sam with 1, and 2 leads round to mum again.
        content.Table().Add(&mum);
        content.Table().Add(&sam);
    }
    // Much of the game's state is static, so it must be undone for the next test. The file
    // listener goes first because it may refer to locals of a test that has ended, and the event
    // handlers go because they capture this fixture.
    void TearDown() override {
        SetFileReplacedListener(nullptr);
        scene.reset();
        PlayerStatistics::Reset();
        GameManager::LevelStarted.Clear();
        GameManager::LevelFinished.Clear();
        MessagerController::shownResult = true;
        LevelBuilder::curWord = 0;
        LevelBuilder::AdditionalWordsOffset = 0;
        Time::SetFixedStep(0);
        std::filesystem::remove_all(dir);
    }

    // The scene of one program run, over the stored prefs.
    void StartRun() {
        // Acts as a restart of the program: the old scene and the statistics in memory go, while
        // prefs and content stay. A second call in one test therefore resumes from the stored
        // record.
        scene.reset();
        PlayerStatistics::Reset();
        // The lookup turns the instance id in a stored record back into a conversation.
        PlayerStatistics::SetUp(prefs.get(),
                                [this](int id) { return content.FindLevelsByInstanceID(id); });
        scene = std::make_unique<Scene>();
        scene->BeginBuild();
        GameObject& root = scene->CreateObject("Game");
        manager = root.AddComponent<GameManager>();
        manager->levelsDataKeyValuePair = content.Table();
        LevelBuilder* builder = root.AddComponent<LevelBuilder>();
        builder->Reply()._textField = scene->CreateObject("ReplyLine", &root).AddComponent<Text>();
        LevelController* controller = root.AddComponent<LevelController>();
        // The send control starts closed.
        GameObject& send = scene->CreateObject("Send", &root);
        sendButton = send.AddComponent<Button>();
        sendButton->SetInteractable(false);
        controller->_sentButton = sendButton;
        chat = root.AddComponent<MessagerController>();
        ChatProbe::GiveTemplates(*chat, root);
        windows = root.AddComponent<WindowManager>();
        // Shown finds a screen by the name built here, so the two must stay in step, and it can be
        // asked about these four ids. Each holder starts hidden, so a screen that shows was opened
        // by the flow.
        for (Windows id : {Windows::Menu, Windows::Gameplay, Windows::Result, Windows::Tutorial2}) {
            GameObject& holder =
                scene->CreateObject("Screen" + std::to_string(static_cast<int>(id)), &root);
            IWindow* w = holder.AddComponent<IWindow>();
            w->window = id;
            w->SetWindowHolder(&holder);
            holder.SetActive(false);
            windows->_windows.emplace_back(w);
        }
        scene->EndBuild();
        started.clear();
        finished.clear();
        // Clearing before subscribing keeps one recording handler per event when a test calls
        // StartRun more than once; otherwise each start would be recorded twice.
        GameManager::LevelStarted.Clear();
        GameManager::LevelFinished.Clear();
        GameManager::LevelStarted.Subscribe([this](int level) { started.push_back(level); });
        GameManager::LevelFinished.Subscribe([this](bool won, int place, int level) {
            finished.push_back({won, place, level});
        });
    }
    // Time moves by the fixed step from SetUp, so n frames are n/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(0);
    }
    bool Shown(Windows id) {
        return scene->Find("Game/Screen" + std::to_string(static_cast<int>(id)))->ActiveSelf();
    }
    // Solves the current puzzle and, when the reply is complete, sends it.
    void SolvePuzzle() { manager->FilledWord(true); }
    // A failed ASSERT leaves this helper and not the test that called it, so the test goes on
    // without the click.
    void Send() {
        ASSERT_TRUE(LevelController::Instance()->SendEnabled());
        sendButton->InvokeClick();
    }

    struct Finish {
        bool won;
        int place, level;
        bool operator==(const Finish&) const = default;
    };
    std::filesystem::path dir;
    std::unique_ptr<Prefs> prefs;
    ContentSet content;
    std::unique_ptr<Scene> scene;
    GameManager* manager = nullptr;
    WindowManager* windows = nullptr;
    Button* sendButton = nullptr;
    MessagerController* chat = nullptr;
    std::vector<int> started;
    std::vector<Finish> finished;
};

TEST_F(GameManagerTest, FirstRunStoresTheFirstConversationAndSchedulesTheTutorial) {
    LogCapture log;
    StartRun();
    Frames(1);
    EXPECT_EQ(log.Count("NEW GAME STARTED"), 1);
    EXPECT_EQ(PlayerStatistics::CurLevels(), content.FindLevels("conversations/mum"));
    EXPECT_EQ(started, std::vector<int>{0});
    EXPECT_TRUE(Shown(Windows::Gameplay));
    const std::string record = prefs->GetString("PlayerData");
    EXPECT_NE(record.find("\"level\":0"), std::string::npos);
    EXPECT_EQ(record.find("\"instanceID\":0"), std::string::npos);  // names a conversation
    EXPECT_FALSE(Shown(Windows::Menu));
    Frames(90);  // 1.5 s
    EXPECT_TRUE(Shown(Windows::Menu));
    Frames(2);  // the contact's typing pause, 1.5 s with the default delays
    ASSERT_FALSE(ChatProbe::Bubbles(*chat).empty());
    EXPECT_EQ(ChatProbe::Bubbles(*chat)[0].text, u"Dinner?");

    // The second run resumes: no new game, no tutorial, the bubbles again.
    log.Clear();
    // Same prefs, new scene. 100 frames are about 1.67 s, long enough for the tutorial to have
    // appeared, so its absence means something. StartRun emptied started, so the single 0 belongs
    // to this run.
    StartRun();
    Frames(100);
    EXPECT_EQ(log.Count("NEW GAME STARTED"), 0);
    EXPECT_FALSE(Shown(Windows::Menu));
    EXPECT_EQ(started, std::vector<int>{0});
    EXPECT_EQ(ChatProbe::Bubbles(*chat).size(), 1u);
}

TEST_F(GameManagerTest, PuzzlesAdvanceOnSuccessAndRebuildOnFailure) {
    StartRun();
    Frames(1);
    EXPECT_EQ(LevelBuilder::curWord, 0);
    manager->FilledWord(false);
    EXPECT_EQ(LevelBuilder::curWord, 0);
    EXPECT_FALSE(LevelController::Instance()->SendEnabled());
    // Solving "YES" leaves the Gap, which reveals "please" at once and
    // completes the reply.
    SolvePuzzle();
    // 0 and not 2: once the last puzzle is done the cursor is back at the start. The open send
    // control is what tells this state from a fresh message.
    EXPECT_EQ(LevelBuilder::curWord, 0);
    EXPECT_TRUE(LevelController::Instance()->SendEnabled());
    // 6 times 0.5 s is 180 frames, with one to spare. The blank for "yes" stays because success
    // was reported straight to the manager, without a board that reveals the word.
    Frames(181);  // six symbols at the default 0.5 s
    EXPECT_EQ(LevelBuilder::Instance()->TextField(), u"___ please");
}

TEST_F(GameManagerTest, FinishingAOneMessageConversationMovesToTheNext) {
    StartRun();
    Frames(93);  // the contact's first line has arrived
    ASSERT_EQ(ChatProbe::Count(*chat, "AnswerBubble"), 1);
    SolvePuzzle();
    Send();
    // Won, place 1, level 0: the level passed on is the count of conversations finished before
    // this one.
    EXPECT_EQ(finished, (std::vector<Finish>{{true, 1, 0}}));
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 1);
    // Level is the message inside the conversation and starts again at 0, while the two counters
    // beside it move to 1, the row of sam in the table.
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(PlayerStatistics::LevelToShow(), 1);
    EXPECT_EQ(PlayerStatistics::CurLevels(), content.FindLevels("conversations/sam"));
    EXPECT_FALSE(MessagerController::shownResult);

    // The reply bubble shows 0.5 s later (default delays); the result
    // screen 0.75 s after that.
    Frames(29);
    // 29 frames are 0.48 s, and the next one reaches 0.5 s. From there 44 more are 0.73 s and 46
    // are 0.77 s, which brackets the 0.75 s before the result screen.
    EXPECT_FALSE(MessagerController::shownResult);
    Frames(1);
    EXPECT_TRUE(MessagerController::shownResult);
    EXPECT_EQ(ChatProbe::Count(*chat, "ReplyBubble"), 1);
    Frames(44);
    EXPECT_FALSE(Shown(Windows::Result));
    Frames(2);
    EXPECT_TRUE(Shown(Windows::Result));
    EXPECT_TRUE(Shown(Windows::Gameplay));  // additive
    EXPECT_TRUE(manager->Win());

    // Closing it starts the next conversation at its first message, with the
    // tutorial overlay for the first finished conversation.
    manager->GoToGamePlay();
    EXPECT_FALSE(Shown(Windows::Result));
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    EXPECT_TRUE(ChatProbe::Bubbles(*chat).empty());  // the old chat is gone
    Frames(92);
    // The closing sticker was still on its way: it lands in the emptied
    // chat, before the next contact's first line.
    const auto bubbles = ChatProbe::Bubbles(*chat);
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(bubbles[0].kind, "ResultBubble");
    EXPECT_EQ(bubbles[1], (ChatProbe::Shown{"AnswerBubble", u"Trip?"}));
    EXPECT_TRUE(Shown(Windows::Menu));
    EXPECT_FALSE(Shown(Windows::Tutorial2));
}

TEST_F(GameManagerTest, TheLastTableEntryLoopsBackToTheFirst) {
    StartRun();
    Frames(1);
    SolvePuzzle();
    Send();
    manager->GoToGamePlay();
    SolvePuzzle();
    Send();  // sam, message 0 → message 1
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    SolvePuzzle();
    Send();  // sam finished
    // Two finished with a table of two rows wraps round to row 0, so mum comes next. The counter
    // itself goes on and is not set back.
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 2);
    EXPECT_EQ(PlayerStatistics::CurLevels(), content.FindLevels("conversations/mum"));
    EXPECT_EQ(finished.back(), (Finish{true, 1, 1}));
}

TEST_F(GameManagerTest, SkippingTheLastMessageEndsTheConversationAsASendWould) {
    StartRun();
    Frames(1);
    manager->SkipLevel();
    EXPECT_EQ(finished.size(), 1u);
    // The skipped message is answered with its whole reply; the result
    // screen waits for that bubble as it would after a send.
    EXPECT_FALSE(MessagerController::shownResult);
    int frames = 0;
    // The limit of 600 frames, 10 s, turns a screen that never comes into a failed ASSERT instead
    // of an endless loop.
    while (!Shown(Windows::Result) && frames < 600) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(Shown(Windows::Result));
    // After a send, the screen opens within 46 frames of the reply bubble. Taking longer here
    // shows that the wait for the bubble came on top.
    EXPECT_GT(frames, 46);
    std::vector<std::u16string> replies;
    for (const ChatProbe::Shown& b : ChatProbe::Bubbles(*chat)) {
        if (b.kind == "ReplyBubble") replies.push_back(b.text);
    }
    EXPECT_EQ(replies, std::vector<std::u16string>{u"yes please"});
}

TEST_F(GameManagerTest, TutorialOverlayRuleWhenReturningToGameplay) {
    // chain goes to ChainTutorialLevel and reverse to the other three limits. any says whether
    // expected shows at all, so the last row, with any false, asks that neither overlay is up.
    struct Case {
        int chain, reverse;
        Windows expected;
        bool any;
    };
    // After one finished conversation c is 1.
    const Case cases[] = {
        {1, 1, Windows::Menu, true},       // defaults: Menu wins over Tutorial2
        {1, 5, Windows::Tutorial2, true},  // only the chain count matches
        {5, 5, Windows::Menu, false},      // nothing matches
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain * 10 + c.reverse);
        // Without an empty store the second case would resume the first one's record, with a
        // conversation already finished.
        std::filesystem::remove_all(dir);
        prefs = std::make_unique<Prefs>((dir / "prefs.json").string());
        StartRun();
        manager->ChainTutorialLevel = c.chain;
        manager->ReverseTutorial = manager->WordReverseTutorial = manager->WithoutTutorial =
            c.reverse;
        Frames(100);
        // Were it left open, Menu at the end could not be told from the first-run tutorial.
        windows->Show(Windows::Gameplay, false);  // close the first-run overlay
        manager->SkipLevel();
        manager->GoToGamePlay();
        Frames(91);
        EXPECT_EQ(Shown(c.expected), c.any);
        EXPECT_FALSE(Shown(c.expected == Windows::Menu ? Windows::Tutorial2 : Windows::Menu));
    }
}

TEST_F(GameManagerTest, AStoredLevelPastTheEndStartsTheConversationOver) {
    // mum has one message, so 0 is the sole valid level and 7 lies past the end. The record names
    // no conversation, and the run still begins with mum.
    prefs->SetString("PlayerData", "{\"level\":7}");
    LogCapture log;
    StartRun();
    Frames(2);
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, ""), 1);
    Frames(92);
    ASSERT_FALSE(ChatProbe::Bubbles(*chat).empty());
    EXPECT_EQ(ChatProbe::Bubbles(*chat).at(0).text, u"Dinner?");
}

// A kill can land between any two writes, so every record the flow writes
// must be one a player could reach: each step is at most one write (none
// when the record stays as it was), and the record never names a
// conversation the finished count does not lead to.
TEST_F(GameManagerTest, EachStepOfTheFlowIsOneWriteOfAReachableRecord) {
    std::vector<nlohmann::json> written;
    const std::string path = (dir / "prefs.json").string();
    // Runs for each replaced file, so two writes of the prefs within a step show up as two
    // records. It captures locals by reference, so it must not be called after the test body ends.
    SetFileReplacedListener([&](const std::string& replaced) {
        if (replaced != path) return;
        std::string text, error;
        ASSERT_TRUE(ReadTextFile(path, text, error)) << error;
        nlohmann::json store = nlohmann::json::parse(text);
        // The store keeps the record as a string holding JSON, so it takes two parses: one for the
        // store, one for the PlayerData text.
        written.push_back(nlohmann::json::parse(store.at("PlayerData").get<std::string>()));
    });
    struct Step {
        const char* name;
        std::function<void()> run;
        int level, finished;
    };
    // The rows form one playthrough, each going on from the state the last one left, so their
    // order matters. The two numbers are what the record must hold afterwards: 1, 1 once sam's
    // first message is sent, and 0, 2 after the skip.
    const Step steps[] = {
        {"first frame of a first run", [&] { StartRun(), Frames(1); }, 0, 0},
        {"a puzzle solved", [&] { SolvePuzzle(); }, 0, 0},
        {"a puzzle failed", [&] { manager->FilledWord(false); }, 0, 0},
        {"a restart", [&] { GameManager::RestartLevel(); }, 0, 0},
        {"the last puzzle solved", [&] { SolvePuzzle(); }, 0, 0},
        {"a conversation finished", [&] { Send(); }, 0, 1},
        {"back from the result screen", [&] { manager->GoToGamePlay(); }, 0, 1},
        {"the puzzle solved", [&] { SolvePuzzle(); }, 0, 1},
        {"a message finished", [&] { Send(); }, 1, 1},
        {"a skip that ends the conversation", [&] { manager->SkipLevel(); }, 0, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        written.clear();
        step.run();
        // Zero is allowed: a step that changes nothing need not write. The record is then read
        // from disk all the same and must still match the row.
        ASSERT_LE(written.size(), 1u);
        std::string text, error;
        ASSERT_TRUE(ReadTextFile(path, text, error)) << error;
        const nlohmann::json record =
            nlohmann::json::parse(nlohmann::json::parse(text).at("PlayerData").get<std::string>());
        if (!written.empty()) {
            EXPECT_EQ(written[0], record);
        }
        EXPECT_EQ(record["level"], step.level);
        EXPECT_EQ(record["curCategoryInSequence"], step.finished);
        EXPECT_EQ(record["levelToShow"], step.finished);
        // The expected conversation follows from the finished count alone, so a record that moved
        // one without the other fails here.
        const LevelsData* expected = content.Table().GetLevel(step.finished)->levelData;
        EXPECT_EQ(record["curLevels"]["instanceID"], expected->InstanceID());
    }
}

}  // namespace
