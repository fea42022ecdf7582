// The end of a conversation and the moves around it, on the real game scene
// through the pointer and key path: the result screen's RESTART, skipping
// near the end, a skipped message's answer, previews, and tutorial cards
// across a quit.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "src/app/ChatPrefabs.h"
#include "src/app/StartPoint.h"
#include "src/board/ControlableLetter.h"
#include "tests/src/app/GameSceneTest.h"
#include "tests/src/messenger/ChatProbe.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;

namespace {

// tests/data/content_good: "one" (DAD, one message "cat"), "two" (TIA, two
// messages), "three" (MAX, three messages). The tutorial counts are the
// shipped ones: a card at 0 and 2 finished conversations, none at 1.
class ConversationEndTest : public GameSceneTest {
protected:
    void SetUp() override { Open("tests/data/content_good", "conversation-end"); }
    // One program run over the stored progress.
    void Run() {
        EndScene();
        PlayerStatistics::SetUp(prefs.get(),
                                [this](int id) { return content.FindLevelsByInstanceID(id); });
        GameManager::LevelStarted.Subscribe([this](int level) { started.push_back(level); });
        GameManager::LevelFinished.Subscribe(
            [this](bool, int, int level) { finished.push_back(level); });
        Build(2);
    }
    // A saved game at message `message` of conversation id, `count` finished.
    void Save(const char* id, int message, int count) {
        PlayerStatistics::SetCurLevels(content.FindLevels(id));
        PlayerStatistics::SetLevel(message);
        PlayerStatistics::SetCurCategorieInSequence(count);
        PlayerStatistics::SetLevelToShow(count);
    }
    bool Shown(const char* path) { return Node(path).ActiveSelf(); }
    std::string Label(const char* path) { return Harness::TextOf(Node(path)); }
    void CloseTutorial() {
        harness->AdvanceSeconds(1.6);
        ASSERT_TRUE(Shown("Canvas/Tutorial"));
        harness->Tap(Vec2(5, 5));
    }
    void TapSkip() { harness->Tap(Node("Canvas/Gameplay/Header/Skip")); }
    // Up to ten seconds for the result screen, then its card settled.
    void WaitForResult() {
        for (int i = 0; i < 100 && !Shown("Canvas/Result"); ++i) harness->AdvanceSeconds(0.1);
        ASSERT_TRUE(Shown("Canvas/Result"));
        harness->AdvanceSeconds(0.6);  // the card has risen into place
    }
    // The board's letters tapped in, reading order, once the contact is done typing.
    void SolveByTaps() {
        harness->AdvanceSeconds(2.5);
        // A tap fills the first empty cell.
        for (int i = 0; i < 20; ++i) {
            Cell* empty = Cell::GetEmpty();
            if (!empty) break;
            ControlableLetter* tile = nullptr;
            for (ControlableLetter* t : game.scene->FindObjectsOfType<ControlableLetter>()) {
                if (!t->Cell && t->CorrespondingLetter() == empty->_correctLetter) tile = t;
            }
            ASSERT_NE(tile, nullptr);
            harness->Tap(tile->GetGameObject());
            harness->AdvanceSeconds(0.2);
        }
        harness->AdvanceSeconds(1.0);
        ASSERT_TRUE(LevelController::Instance()->SendEnabled());
    }
    void Send() { harness->Tap(LevelController::Instance()->_sentButton->GetGameObject()); }
    std::vector<std::string> Bubbles(const char* kind) const {
        std::vector<std::string> out;
        for (const ChatProbe::Shown& b : ChatProbe::Bubbles(*MessagerController::Instance())) {
            if (b.kind != kind) continue;
            std::string text;
            for (char16_t c : b.text) text += static_cast<char>(c);  // ASCII here
            out.push_back(text);
        }
        return out;
    }
    std::string Reply() const {
        return Harness::TextOf(LevelBuilder::Instance()->Reply()._textField->GetGameObject());
    }
    std::string SavedFile() const {
        std::ifstream in(dir / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    LogCapture quiet;
    std::vector<int> started;
    std::vector<int> finished;
};

TEST_F(ConversationEndTest, RestartPlaysTheFinishedConversationAgainAndCountsItOnce) {
    Run();
    CloseTutorial();
    SolveByTaps();
    Send();
    WaitForResult();
    ASSERT_EQ(Label("Canvas/Result/Card/Name"), "TIA");

    harness->Tap(Node("Canvas/Result/Card/Restart"));
    EXPECT_FALSE(Shown("Canvas/Result"));
    // A fresh start of "one": its contact, level, masked reply and board.
    EXPECT_EQ(Label("Canvas/Gameplay/Header/NickName"), "DAD");
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 1");
    EXPECT_EQ(PlayerStatistics::CurLevels(), content.FindLevels("conversations/one"));
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(Reply(), "___");
    EXPECT_EQ(started, (std::vector<int>{0, 0}));
    // A clean chat: the old reply and sticker are gone, the question comes again.
    EXPECT_TRUE(Bubbles("ReplyBubble").empty());
    EXPECT_TRUE(Bubbles("ResultBubble").empty());
    SolveByTaps();
    Send();
    harness->AdvanceSeconds(App::kReplyShowDelay + 0.1);
    EXPECT_EQ(Bubbles("ReplyBubble"), std::vector<std::string>{"cat"});

    // Finished again: on to the same next conversation, not counted twice.
    WaitForResult();
    EXPECT_EQ(Label("Canvas/Result/Card/Name"), "TIA");
    EXPECT_EQ(finished, (std::vector<int>{0, 0}));
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 1);
    EXPECT_EQ(PlayerStatistics::LevelToShow(), 1);
    harness->Tap(Node("Canvas/Result/Card/Close"));
    EXPECT_EQ(Label("Canvas/Gameplay/Header/NickName"), "TIA");
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 2");
    EXPECT_EQ(started, (std::vector<int>{0, 0, 1}));
}

// Quit in the middle of a replay: the next run plays it on, and its end
// still leads to the conversation after it, counted once.
TEST_F(ConversationEndTest, AReplayLeftAndResumedStillCountsOnce) {
    Run();
    CloseTutorial();
    TapSkip();
    WaitForResult();
    harness->Tap(Node("Canvas/Result/Card/Restart"));
    Run();
    EXPECT_EQ(Label("Canvas/Gameplay/Header/NickName"), "DAD");
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 1");
    harness->AdvanceSeconds(2.5);
    TapSkip();
    WaitForResult();
    EXPECT_EQ(Label("Canvas/Result/Card/Name"), "TIA");
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 1);
    EXPECT_EQ(PlayerStatistics::CurLevels(), content.FindLevels("conversations/two"));
}

// From the last reply until the next conversation has started, and under
// any card, skipping does nothing: no unseen messages of the next
// conversation, no second finish, sticker or result screen.
TEST_F(ConversationEndTest, SkipIsDeadAfterTheLastReplyAndUnderEveryOverlay) {
    Run();
    harness->AdvanceSeconds(1.6);
    ASSERT_TRUE(Shown("Canvas/Tutorial"));
    harness->TapKey(Key::N);  // under the first run's card
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 0);
    harness->Tap(Vec2(5, 5));

    TapSkip();  // ends "one"
    for (int i = 0; i < 5; ++i) {
        TapSkip();
        harness->TapKey(Key::N);
        harness->AdvanceSeconds(0.2);
    }
    WaitForResult();
    harness->TapKey(Key::N);  // under the result screen
    harness->AdvanceSeconds(App::kResultScreenDelay + App::kReplyShowDelay);
    EXPECT_EQ(finished, std::vector<int>{0});
    EXPECT_EQ(Bubbles("ResultBubble").size(), 1u);
    EXPECT_EQ(Bubbles("ReplyBubble"), std::vector<std::string>{"cat"});
    EXPECT_EQ(PlayerStatistics::CurLevels(), content.FindLevels("conversations/two"));
    EXPECT_EQ(PlayerStatistics::Level(), 0);
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 1);

    harness->Tap(Node("Canvas/Result/Card/Close"));
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    TapSkip();  // live again in the next conversation
    EXPECT_EQ(PlayerStatistics::Level(), 1);
}

// A skipped message is answered with its whole reply, as if sent, before
// the next question.
TEST_F(ConversationEndTest, ASkippedMessageIsAnsweredWithItsReply) {
    struct Case {
        const char* conversation;
        int message;
        const char* reply;
    };
    const Case cases[] = {
        {"conversations/two", 0, "pick me"},                    // a '+' and a Gap
        {"conversations/two", 1, "ice cream cake"},             // a chain
        {"conversations/three", 2, "so <link=\"2\">~</link>"},  // the first final emoji
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        Save(c.conversation, c.message, 1);
        Run();
        harness->AdvanceSeconds(2.5);
        TapSkip();
        harness->AdvanceSeconds(App::kReplyShowDelay + 0.1);
        const auto bubbles = ChatProbe::Bubbles(*MessagerController::Instance());
        ASSERT_FALSE(bubbles.empty());
        std::string last;
        for (char16_t ch : bubbles.back().text) last += static_cast<char>(ch);
        EXPECT_EQ(bubbles.back().kind, "ReplyBubble");
        EXPECT_EQ(last, c.reply);
    }
}

// A preview plays the chosen conversation as if the table had reached it,
// and the saved game stays as it was however far it goes.
TEST_F(ConversationEndTest, APreviewFollowsTheConversationOnScreenAndSavesNothing) {
    Save("conversations/one", 0, 0);
    prefs->SetString("PlayerData", prefs->GetString("PlayerData"));
    const std::string before = SavedFile();
    ASSERT_FALSE(before.empty());
    App::ApplyStart({content.FindLevels("conversations/two"), 0}, content.Table(), *prefs);
    Run();
    EXPECT_EQ(Label("Canvas/Gameplay/Header/NickName"), "TIA");
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 2");
    EXPECT_EQ(started, std::vector<int>{1});
    harness->AdvanceSeconds(2.5);
    TapSkip();
    harness->AdvanceSeconds(2.5);
    TapSkip();
    WaitForResult();
    EXPECT_EQ(Label("Canvas/Result/Card/Name"), "MAX");
    harness->Tap(Node("Canvas/Result/Card/Close"));
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 3");
    EXPECT_EQ(SavedFile(), before);
}

// Quit on the result card: the next conversation starts at message 0 in the
// next run, and its card, never seen, opens then; once seen, not again.
TEST_F(ConversationEndTest, ACardNotSeenBeforeAQuitOpensInTheNextRun) {
    Save("conversations/two", 1, 1);
    Run();
    harness->AdvanceSeconds(2.5);
    TapSkip();
    WaitForResult();
    Run();  // quit on the result card
    ASSERT_EQ(PlayerStatistics::CurLevels(), content.FindLevels("conversations/three"));
    harness->AdvanceSeconds(1.6);
    EXPECT_TRUE(Shown("Canvas/Tutorial"));
    harness->Tap(Vec2(5, 5));
    Run();
    harness->AdvanceSeconds(1.6);
    EXPECT_FALSE(Shown("Canvas/Tutorial"));
}

}  // namespace
