// The chat kept across runs: what the history file records and gives back,
// what it does with a file it cannot read, and the real game reopened with
// its chat as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf16.h"
#include "engine/storage/Json.h"
#include "engine/storage/Prefs.h"
#include "src/messenger/ChatHistory.h"
#include "tests/src/app/GameSceneTest.h"
#include "tests/src/messenger/ChatProbe.h"

using namespace Engine;
using Kind = ChatBubble::Kind;

namespace {

class ChatHistoryFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("wordchat-history-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "chat.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    std::filesystem::path dir;
    std::string path;
};

std::vector<std::pair<Kind, std::u16string>> Shown(const std::vector<ChatBubble>& bubbles) {
    std::vector<std::pair<Kind, std::u16string>> out;
    for (const ChatBubble& b : bubbles)
        out.emplace_back(b.kind, b.kind == Kind::Picture ? Utf8ToUtf16(b.picture) : b.text);
    return out;
}

TEST_F(ChatHistoryFileTest, TwoConversationsComeBackFromTheFileAsRecorded) {
    {
        ChatHistory history(path);
        history.RecordAnswer("conversations/a", 0, "emoji:🐶",
                             {u"Hi", u"", u"Quick <link=\"2\">~</link>"});
        history.RecordReply("conversations/a", 0, u"Hello ✓ \"quoted\"");
        history.RecordAnswer("conversations/a", 1, "", {u"Bye"});
        history.RecordSticker("conversations/a", 1, "Heart", u"See you");
        history.RecordAnswer("conversations/b", 0, "", {u"New one"});
    }
    const ChatHistory reopened(path);
    ASSERT_EQ(reopened.Conversations().size(), 2u);
    EXPECT_EQ(reopened.Conversations()[0].id, "conversations/a");
    EXPECT_TRUE(reopened.Conversations()[0].finished);
    EXPECT_EQ(reopened.Conversations()[0].bubbles.size(), 6u);  // the empty line is no bubble
    EXPECT_FALSE(reopened.Conversations()[1].finished);
    // A finished one still comes back where the progress says it is (the
    // progress saved a step or two behind the chat).
    const std::vector<std::pair<Kind, std::u16string>> a = {
        {Kind::Picture, u"emoji:🐶"},
        {Kind::Answer, u"Hi"},
        {Kind::Answer, u"Quick <link=\"2\">~</link>"},
        {Kind::Reply, u"Hello ✓ \"quoted\""},
        {Kind::Answer, u"Bye"}};
    EXPECT_EQ(Shown(reopened.Restore("conversations/a", 1)), a);
    // Played on from there it keeps those bubbles; played from the start it is new.
    {
        ChatHistory behind(path);
        behind.HoldWrites();
        behind.RecordReply("conversations/a", 0, u"Hello again");
        EXPECT_EQ(Shown(behind.Restore("conversations/a", 1)).back().second, u"Hello again");
        EXPECT_EQ(behind.Restore("conversations/a", 1).size(), 4u);
        EXPECT_EQ(behind.Conversations().back().id, "conversations/a");
        EXPECT_FALSE(behind.Conversations().back().finished);
    }
    {
        ChatHistory replay(path);
        replay.HoldWrites();
        replay.RecordAnswer("conversations/a", 0, "", {u"From the top"});
        const std::vector<std::pair<Kind, std::u16string>> top = {{Kind::Answer, u"From the top"}};
        EXPECT_EQ(Shown(replay.Restore("conversations/a", 1)), top);
        ASSERT_EQ(replay.Conversations().size(), 2u);
        EXPECT_EQ(replay.Conversations().front().id, "conversations/b");
    }
    const std::vector<std::pair<Kind, std::u16string>> b = {{Kind::Answer, u"New one"}};
    EXPECT_EQ(Shown(reopened.Restore("conversations/b", 0)), b);
}

TEST_F(ChatHistoryFileTest, ReopeningAtAMessageShowsTheEarlierOnesAndItsAnswer) {
    ChatHistory history(path);
    history.RecordAnswer("c", 0, "emoji:🐶", {u"one"});
    history.RecordReply("c", 0, u"reply one");
    history.RecordAnswer("c", 1, "", {u"two", u"two more"});
    const std::vector<std::pair<Kind, std::u16string>> all = {{Kind::Picture, u"emoji:🐶"},
                                                              {Kind::Answer, u"one"},
                                                              {Kind::Reply, u"reply one"},
                                                              {Kind::Answer, u"two"},
                                                              {Kind::Answer, u"two more"}};
    EXPECT_EQ(Shown(history.Restore("c", 1)), all);
    // Progress that says message 0 (a reply sent but its progress not yet
    // stored) shows message 0's answer only.
    EXPECT_EQ(Shown(history.Restore("c", 0)).size(), 2u);
    EXPECT_TRUE(history.Restore("other", 1).empty());

    // Message 0 played again (a restart) starts the chat over from there.
    history.RecordAnswer("c", 0, "", {u"one again"});
    const std::vector<std::pair<Kind, std::u16string>> again = {{Kind::Answer, u"one again"}};
    EXPECT_EQ(Shown(ChatHistory(path).Restore("c", 5)), again);
    // A reply sent twice for one message is kept once.
    history.RecordReply("c", 0, u"first");
    history.RecordReply("c", 0, u"second");
    EXPECT_EQ(Shown(history.Restore("c", 1)).back().second, u"second");
    EXPECT_EQ(history.Restore("c", 1).size(), 2u);
}

TEST_F(ChatHistoryFileTest, OnlyTheCurrentAndTheLastConversationAreKeptAndBubblesAreBounded) {
    ChatHistory history(path);
    for (const char* id : {"a", "b", "c"}) history.RecordAnswer(id, 0, "", {u"hi"});
    ASSERT_EQ(ChatHistory(path).Conversations().size(), 2u);
    EXPECT_EQ(ChatHistory(path).Conversations()[0].id, "b");
    // Coming back to b does not copy it: b is current, c the one before.
    history.RecordReply("b", 0, u"back");
    ASSERT_EQ(history.Conversations().size(), 2u);
    EXPECT_EQ(history.Conversations()[1].id, "b");

    for (int i = 0; i < static_cast<int>(ChatHistory::kMaxBubbles) + 10; ++i)
        history.RecordReply("b", i, std::u16string(ChatHistory::kMaxTextUnits + 5, u'x'));
    const ChatHistory reread(path);
    ASSERT_EQ(reread.Conversations().size(), 2u);
    const ChatConversation& kept = reread.Conversations().back();
    EXPECT_EQ(kept.bubbles.size(), ChatHistory::kMaxBubbles);
    EXPECT_EQ(kept.bubbles.back().message, static_cast<int>(ChatHistory::kMaxBubbles) + 9);
    EXPECT_EQ(kept.bubbles.back().text.size(), ChatHistory::kMaxTextUnits);
}

TEST_F(ChatHistoryFileTest, HeldWritesStayInMemoryUntilReleased) {
    ChatHistory history(path);
    history.RecordAnswer("c", 0, "", {u"saved"});
    history.HoldWrites();
    history.RecordAnswer("c", 0, "", {u"preview"});
    EXPECT_EQ(ChatHistory(path).Restore("c", 0).front().text, u"saved");
    EXPECT_EQ(history.Restore("c", 0).front().text, u"preview");
    history.ReleaseWrites();
    EXPECT_EQ(ChatHistory(path).Restore("c", 0).front().text, u"preview");
}

TEST_F(ChatHistoryFileTest, AFileItCannotReadIsAWarningAndAnEmptyChat) {
    const std::string bubble = R"({"kind":"answer","message":0,"text":"hi"})";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\":1,"},
        {"a NUL byte", std::string("{\"version\":1}\0", 14)},
        {"another version", R"({"version":2,"conversations":[]})"},
        {"no list", R"({"version":1})"},
        {"a conversation without id", R"({"version":1,"conversations":[{"bubbles":[]}]})"},
        {"an unknown kind",
         R"({"version":1,"conversations":[{"id":"c","bubbles":[{"kind":"x","message":0}]}]})"},
        {"a negative message",
         R"({"version":1,"conversations":[{"id":"c","bubbles":[{"kind":"reply","message":-1}]}]})"},
        {"a text that is a number",
         R"({"version":1,"conversations":[{"id":"c","bubbles":[{"kind":"reply","message":0,"text":3}]}]})"},
        {"too large", R"({"version":1,"conversations":[{"id":"c","bubbles":[)" + bubble +
                          std::string(ChatHistory::kMaxFileBytes, ' ') + "]}]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.text);
        LogCapture log;
        ChatHistory history(path);
        EXPECT_TRUE(history.Conversations().empty());
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, path), 1) << log.Text();
        // The next bubble replaces the broken file with a good one.
        history.RecordAnswer("c", 0, "", {u"fresh"});
        LogCapture again;
        EXPECT_EQ(ChatHistory(path).Restore("c", 0).size(), 1u);
        EXPECT_TRUE(again.Entries().empty()) << again.Text();
    }
    // A folder in the file's place: read as broken, and the writes fail
    // with one warning, not one per bubble.
    std::filesystem::remove(path);
    std::filesystem::create_directories(path);
    LogCapture log;
    ChatHistory history(path);
    history.RecordAnswer("c", 0, "", {u"a"});
    history.RecordReply("c", 0, u"b");
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, path), 2) << log.Text();
    EXPECT_EQ(history.Restore("c", 1).size(), 2u);  // this run still has its chat
}

// The real game over tests/data/content_good: "one" (a single message, no
// contact line), then "two" (Tia: a picture, two lines, then a chain).
class ChatReopenTest : public GameSceneTest {
protected:
    void SetUp() override {
        Open("tests/data/content_good", "chatreopen");
        UseHistory();
        Build(1);
    }
    void TearDown() override {
        ChatHistory::SetShared(nullptr);
        GameSceneTest::TearDown();
    }
    void UseHistory() {
        history = std::make_unique<ChatHistory>((dir / "chat.json").string());
        ChatHistory::SetShared(history.get());
    }
    // The game closed and started again over the same data folder; with
    // a file and its text, what a kill left in it.
    void Reopen(const char* file = nullptr, const std::string& text = {}) {
        harness.reset();
        game.scene.reset();
        if (file) std::ofstream(dir / file, std::ios::binary) << text;
        TweenManager::Default().KillAll();
        TAVU::PlayerStats::PlayerStatistics::Reset();
        MessagerController::shownResult = true;
        LevelBuilder::curWord = 0;
        LevelBuilder::AdditionalWordsOffset = 0;
        prefs = std::make_unique<Prefs>((dir / "prefs.json").string());
        TAVU::PlayerStats::PlayerStatistics::SetUp(
            prefs.get(), [this](int id) { return content.FindLevelsByInstanceID(id); });
        UseHistory();
        Build(1);
    }
    MessagerController& Chat() { return *MessagerController::Instance(); }
    void OnToTia() {
        harness->AdvanceSeconds(1.6);
        harness->Tap(Vec2(5, 5));  // the first-run tutorial
        GameManager::Instance()->SkipLevel();
        // The skipped reply, the sticker, the result card risen.
        harness->AdvanceSeconds(App::kReplyShowDelay + App::kResultScreenDelay + 0.6);
        harness->Tap(Node("Canvas/Result/Card/Close"));
        harness->AdvanceSeconds(2.5);
    }

    std::unique_ptr<ChatHistory> history;
};

TEST_F(ChatReopenTest, AReopenedGameShowsTheChatAsItWasReadAndAtTheBottom) {
    OnToTia();
    const std::vector<ChatProbe::Shown> answer = ChatProbe::Bubbles(Chat());
    ASSERT_EQ(answer.size(), 3u);

    // Closed while the board waits: the contact's answer is back at once and
    // is not typed a second time.
    Reopen();
    EXPECT_EQ(ChatProbe::Bubbles(Chat()), answer);
    EXPECT_FALSE(Chat().EnemyTyping);
    harness->AdvanceSeconds(3);
    EXPECT_EQ(ChatProbe::Bubbles(Chat()), answer);

    GameManager::Instance()->FilledMessage();  // sends whatever the reply line holds
    harness->AdvanceSeconds(0.1);
    // Closed before the reply bubble showed: it is kept all the same.
    Reopen();
    const std::vector<ChatProbe::Shown> replied = ChatProbe::Bubbles(Chat());
    ASSERT_EQ(replied.size(), 4u);
    EXPECT_EQ(std::vector<ChatProbe::Shown>(replied.begin(), replied.begin() + 3), answer);
    EXPECT_EQ(replied[3].kind, "ReplyBubble");
    EXPECT_EQ(Chat().PostedReplies().size(), 1u);
    const Message& reply =
        *Chat()._transform->GetGameObject().Find("ReplyBubble")->GetComponent<Message>();
    ASSERT_TRUE(reply.seenCheckmark);
    EXPECT_EQ(reply.seenCheckmark->GetSprite(), reply.seenStage2);
    // The emoji of the link is laid over it again, and the chat is at its bottom.
    int smiles = 0;
    for (const Message* m : Chat()._transform->GetGameObject().GetComponentsInChildren<Message>())
        smiles += m->_text->GetGameObject().ChildCount();
    EXPECT_EQ(smiles, 1);
    harness->StepFrames(2);
    EXPECT_NEAR(Chat()._scroll->VerticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(ChatReopenTest, ProgressSavedStepsBehindTheChatShowsTheChatOfTheProgress) {
    OnToTia();
    const std::vector<ChatProbe::Shown> answer = ChatProbe::Bubbles(Chat());
    ASSERT_EQ(answer.size(), 3u);
    std::string behind;
    std::string error;
    ASSERT_TRUE(ReadTextFile((dir / "prefs.json").string(), behind, error)) << error;
    const int money = TAVU::PlayerStats::PlayerStatistics::Money();

    // Two more steps reach the chat file but not the progress: the reply,
    // then the last message skipped, which finishes the conversation.
    GameManager::Instance()->FilledMessage();
    harness->AdvanceSeconds(App::kReplyShowDelay + 0.5);
    GameManager::Instance()->SkipLevel();
    harness->AdvanceSeconds(App::kReplyShowDelay + App::kResultScreenDelay + 0.6);
    ASSERT_TRUE(history->Conversations().back().finished);

    Reopen("prefs.json", behind);
    ASSERT_NE(TAVU::PlayerStats::PlayerStatistics::CurLevels(), nullptr);
    EXPECT_EQ(TAVU::PlayerStats::PlayerStatistics::CurLevels()->Id(), "conversations/two");
    EXPECT_EQ(TAVU::PlayerStats::PlayerStatistics::Level(), 0);
    EXPECT_EQ(TAVU::PlayerStats::PlayerStatistics::Money(), money);
    // The chat as the progress left it: the answer, neither retyped nor
    // followed by the later reply.
    EXPECT_EQ(ChatProbe::Bubbles(Chat()), answer);
    EXPECT_FALSE(Chat().EnemyTyping);
    harness->AdvanceSeconds(3);
    EXPECT_EQ(ChatProbe::Bubbles(Chat()), answer);
    // Played on from there, the reply is posted and recorded once.
    GameManager::Instance()->FilledMessage();
    harness->AdvanceSeconds(App::kReplyShowDelay + 0.5);
    const std::vector<ChatProbe::Shown> replied = ChatProbe::Bubbles(Chat());
    ASSERT_EQ(replied.size(), 4u);
    EXPECT_EQ(replied[3].kind, "ReplyBubble");
    EXPECT_EQ(Chat().PostedReplies().size(), 1u);
    EXPECT_EQ(history->Restore("conversations/two", 1).size(), 4u);
}

TEST_F(ChatReopenTest, AChatSavedBehindTheProgressShowsWhatItHasOnce) {
    OnToTia();
    const std::vector<ChatProbe::Shown> answer = ChatProbe::Bubbles(Chat());
    std::string behind;
    std::string error;
    ASSERT_TRUE(ReadTextFile((dir / "chat.json").string(), behind, error)) << error;
    // The reply and the step to the last message are saved, the chat is not.
    GameManager::Instance()->FilledMessage();
    harness->AdvanceSeconds(App::kReplyShowDelay + 0.5);

    Reopen("chat.json", behind);
    EXPECT_EQ(TAVU::PlayerStats::PlayerStatistics::Level(), 1);
    // The message that has no answer of its own shows what the chat kept,
    // and nothing twice; the game plays on.
    EXPECT_EQ(ChatProbe::Bubbles(Chat()), answer);
    harness->AdvanceSeconds(3);
    EXPECT_EQ(ChatProbe::Bubbles(Chat()), answer);
    GameManager::Instance()->SkipLevel();
    harness->AdvanceSeconds(App::kReplyShowDelay + 0.5);
    const std::vector<ChatProbe::Shown> ended = ChatProbe::Bubbles(Chat());
    ASSERT_GE(ended.size(), 4u);
    EXPECT_EQ(std::vector<ChatProbe::Shown>(ended.begin(), ended.begin() + 3), answer);
    EXPECT_EQ(ended[3].kind, "ReplyBubble");
}

TEST_F(ChatReopenTest, ABrokenHistoryIsAnEmptyChatAndTheGameGoesOn) {
    OnToTia();
    const int level = TAVU::PlayerStats::PlayerStatistics::CurCategorieInSequence();
    std::ofstream(dir / "chat.json") << "{ broken";
    LogCapture log;
    Reopen();
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, (dir / "chat.json").string()), 1);
    EXPECT_EQ(TAVU::PlayerStats::PlayerStatistics::CurCategorieInSequence(), level);
    EXPECT_TRUE(ChatProbe::Bubbles(Chat()).empty());
    // The contact types the current answer as on a first start.
    harness->AdvanceSeconds(2);
    EXPECT_EQ(ChatProbe::Bubbles(Chat()).size(), 3u);
}

}  // namespace
