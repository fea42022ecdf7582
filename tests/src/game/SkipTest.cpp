// Skipping a message on the real board: the next message starts from a
// clean board whatever state the skipped one was in (reply ready to send,
// puzzles half done, a judgement pending).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "tests/src/board/BoardScene.h"

using namespace Engine;
using namespace BoardScenario;

namespace {

class SkipTest : public BoardScene {
protected:
    int ReplyBubbles() const { return ChatProbe::Count(*chat, "ReplyBubble"); }
    // Fills the cells in order with the pool tiles of `word`.
    void Solve(const char* word) {
        std::vector<Cell*> cells = CellsOf(0);
        for (std::size_t i = 0; word[i]; ++i)
            Place(PoolTile(static_cast<char16_t>(word[i])), cells.at(i));
    }
    void PressSend() {
        harness->Tap(controller->_sentButton->GetGameObject());
        harness->StepFrames(3);  // a reply bubble would show (no typing pause here)
    }
    std::string CellLetters() const {
        std::string out;
        for (Cell* c : CellsOf(0)) out += static_cast<char>(c->_correctLetter);
        return out;
    }
};

TEST_F(SkipTest, ASkipOnAReadyReplyLeavesNothingToSend) {
    StartAt(0, "conversations/play");
    Solve("CAT");
    harness->AdvanceSeconds(0.55);
    ASSERT_TRUE(controller->SendEnabled());

    manager->SkipLevel();
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    EXPECT_FALSE(controller->SendEnabled());
    EXPECT_EQ(controller->_sentButton->ListenerCount(), 0u);
    EXPECT_EQ(builder->TextField(), u"___ ___");
    Settle();
    // The skipped message is answered with its reply, as if sent; the old
    // send control posts nothing more.
    EXPECT_EQ(ReplyBubbles(), 1);
    PressSend();
    EXPECT_EQ(ReplyBubbles(), 1);
    EXPECT_EQ(PlayerStatistics::Level(), 1);

    // The next message plays through as usual.
    Solve("BIG");
    harness->AdvanceSeconds(0.9);  // judged, and the word typed in
    EXPECT_EQ(builder->TextField(), u"big one");
    ASSERT_TRUE(controller->SendEnabled());
    PressSend();
    EXPECT_EQ(ReplyBubbles(), 2);
}

TEST_F(SkipTest, ASkipHalfwayStartsTheNextMessageAtItsFirstPuzzle) {
    StartAt(kGapInMiddle);  // hi, a gap, you
    Solve("HI");
    harness->AdvanceSeconds(1.2);  // judged, and both words typed in
    ASSERT_EQ(LevelBuilder::curWord, 2);
    ASSERT_EQ(builder->TextField(), u"hi there ___");

    manager->SkipLevel();  // to "ok bye": ok, then a gap
    EXPECT_EQ(LevelBuilder::curWord, 0);
    EXPECT_EQ(LevelBuilder::AdditionalWordsOffset, 0);
    EXPECT_EQ(CellLetters(), "OK");
    EXPECT_EQ(builder->TextField(), u"__ ___");
    EXPECT_FALSE(controller->SendEnabled());
    Settle();
    Solve("OK");
    harness->AdvanceSeconds(1.0);
    EXPECT_EQ(builder->TextField(), u"ok bye");
    EXPECT_TRUE(controller->SendEnabled());
}

TEST_F(SkipTest, ASkipWhileAPuzzleIsBeingJudgedDropsTheJudgement) {
    StartAt(kGapInMiddle);
    Solve("HI");  // judged solved; the board moves on half a second later
    manager->SkipLevel();
    const Ref<Cell> first = CellsOf(0).at(0);
    harness->AdvanceSeconds(0.6);
    EXPECT_TRUE(first);  // not rebuilt
    EXPECT_EQ(LevelBuilder::curWord, 0);
    EXPECT_EQ(CellLetters(), "OK");
    EXPECT_EQ(builder->TextField(), u"__ ___");
    EXPECT_TRUE(LevelController::canChangeLetters);
    Solve("OK");
    harness->AdvanceSeconds(1.0);
    EXPECT_EQ(builder->TextField(), u"ok bye");
}

}  // namespace

// Sending opens the next message; one made only of Gap puzzles is complete
// at once, so its send control must stay open after the press that led to it.
// (The content check refuses such a message, so it is made here.)
TEST_F(SkipTest, AMessageOfGapsAfterASentReplyCanBeSent) {
    LevelsData& gaps = content.AddLevels("conversations/gaps");
    gaps.SetLevelsDictinary(content.FindAlphabet("alphabets/abc"));
    LevelsData::Message cat;
    cat.finalMessage = u"cat";
    LevelsData::Words word;
    word.SetFinalWord(u"cat");
    word.Randomize = false;
    cat.message = {word};
    gaps.AddMessage(cat);
    LevelsData::Message bye;
    bye.finalMessage = u"see you";
    LevelsData::Words gap;
    gap.Type = LevelsData::MessageType::Gap;
    bye.message = {gap, gap};
    gaps.AddMessage(bye);
    StartAt(0, "conversations/gaps");
    Solve("CAT");
    harness->AdvanceSeconds(0.9);
    ASSERT_TRUE(controller->SendEnabled());
    PressSend();
    harness->AdvanceSeconds(1.0);
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    EXPECT_EQ(builder->TextField(), u"see you");
    ASSERT_TRUE(controller->SendEnabled());
    PressSend();
    EXPECT_EQ(ReplyBubbles(), 2);
}
