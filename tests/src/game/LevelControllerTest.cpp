// The level controller on the real board: counting filled cells, judging a
// full board, the half-second pause with frozen tiles, the rebuild after a
// wrong answer, and the send control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "src/effects/TweenAppendSequence.h"
#include "tests/src/board/BoardScene.h"

using namespace Engine;
using namespace BoardScenario;

namespace {

class LevelControllerTest : public BoardScene {
protected:
    Button* SendButton() const { return controller->_sentButton.Get(); }
    int ReplyBubbles() const { return ChatProbe::Count(*chat, "ReplyBubble"); }
};

TEST_F(LevelControllerTest, ThePuzzleEndsOnlyWhenEveryCellHoldsATile) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    ControlableLetter* c = PoolTile(u'C');
    ControlableLetter* a = PoolTile(u'A');
    ControlableLetter* t = PoolTile(u'T');
    Place(c, cells[0]);
    Place(a, cells[1]);
    EXPECT_EQ(controller->filledCells, 2);
    // Taken out again before the third drop.
    cells[1]->LetLetterOut();
    a->DropToPool(builder->linePool.Get());
    EXPECT_EQ(controller->filledCells, 1);
    Place(t, cells[2]);
    EXPECT_EQ(controller->filledCells, 2);
    EXPECT_TRUE(LevelController::canChangeLetters);
    EXPECT_EQ(builder->TextField(), u"___");

    Place(a, cells[1]);
    // Judged at once: solved, word revealed (typing in), tiles frozen, lists
    // cleared.
    EXPECT_TRUE(builder->Typing());
    EXPECT_FALSE(LevelController::canChangeLetters);
    EXPECT_EQ(controller->filledCells, 0);
    EXPECT_TRUE(controller->cells.empty());
    for (ControlableLetter* tile : {c, a, t}) EXPECT_TRUE(Shows(tile->_greenOutline));

    // Half a second later the message is complete: send opens, bound once.
    harness->AdvanceSeconds(0.45);
    EXPECT_EQ(builder->TextField(), u"cat");
    EXPECT_FALSE(controller->SendEnabled());
    harness->AdvanceSeconds(0.1);
    EXPECT_TRUE(controller->SendEnabled());
    EXPECT_EQ(SendButton()->ListenerCount(), 1u);
    EXPECT_EQ(LevelBuilder::curWord, 0);
}

// The send control's binding goes with the controller: pressing send after
// the controller is destroyed posts nothing and touches no freed memory.
TEST_F(LevelControllerTest, SendDoesNothingOnceTheControllerIsGone) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    Place(PoolTile(u'C'), cells[0]);
    Place(PoolTile(u'A'), cells[1]);
    Place(PoolTile(u'T'), cells[2]);
    harness->AdvanceSeconds(0.6);
    Button* send = SendButton();
    ASSERT_TRUE(controller->SendEnabled());
    harness->GetScene().Destroy(controller);
    controller = nullptr;
    harness->StepFrames(1);
    EXPECT_EQ(send->ListenerCount(), 0u);
    harness->Tap(send->GetGameObject());
    harness->AdvanceSeconds(2);
    EXPECT_EQ(ReplyBubbles(), 0);
}

TEST_F(LevelControllerTest, AFullBoardWithOneWrongTileIsColouredAndBuiltAgain) {
    StartAt(kSetUpX);  // cell 0 holds a pre-placed X
    std::vector<Cell*> cells = CellsOf(0);
    const Ref<Cell> firstCell = cells[0];
    ControlableLetter* x = cells[0]->HoldedLetter();
    ControlableLetter* a = PoolTile(u'A');
    ControlableLetter* t = PoolTile(u'T');
    Place(a, cells[1]);
    // Cleared here so that only the final judging can show it again: cells
    // after the first wrong one are coloured too.
    a->ChangeOutLineState(ControlableLetter::OutLineState::None);
    Place(t, cells[2]);

    // Judged: failed, nothing revealed, every tile coloured for the end.
    EXPECT_EQ(builder->TextField(), u"___");
    EXPECT_TRUE(Shows(x->_redOutline));
    EXPECT_FALSE(Shows(x->_greenOutline));
    EXPECT_TRUE(Shows(a->_greenOutline));
    EXPECT_TRUE(Shows(t->_greenOutline));
    // The wrong tile plays its shake (the animator moves its body).
    harness->StepFrames(2);
    EXPECT_NE(x->_animator->GetRectTransform()->AnchoredPosition().x, 0);

    // Frozen while the wrong tile shakes, then the cue says what happened,
    // then the same puzzle from scratch.
    GameObject* cue = controller->_wrongCue.Get();
    ASSERT_NE(cue, nullptr);
    harness->AdvanceSeconds(LevelController::kWrongShakeSeconds - 0.1);
    EXPECT_FALSE(cue->ActiveSelf()) << "the shake comes first";
    harness->AdvanceSeconds(0.2);
    EXPECT_TRUE(cue->ActiveSelf());
    EXPECT_FALSE(LevelController::canChangeLetters);
    EXPECT_TRUE(firstCell);
    harness->AdvanceSeconds(LevelController::kWrongCueSeconds);
    EXPECT_FALSE(firstCell);
    EXPECT_FALSE(cue->ActiveSelf());
    EXPECT_TRUE(LevelController::canChangeLetters);
    EXPECT_EQ(LevelBuilder::curWord, 0);
    std::vector<Cell*> again = CellsOf(0);
    ASSERT_EQ(again.size(), 3u);
    ASSERT_NE(again[0]->HoldedLetter(), nullptr);
    EXPECT_EQ(again[0]->HoldedLetter()->CorrespondingLetter(), u'X');
    EXPECT_EQ(PoolLetters(), "CAT");
    EXPECT_EQ(controller->filledCells, 1);
    EXPECT_EQ(controller->cellsCountOnLevel, 3);
    EXPECT_FALSE(controller->SendEnabled());
}

TEST_F(LevelControllerTest, TheFirstEmojiDroppedOnAWordCellEndsThePuzzle) {
    struct Case {
        int message;
        char16_t letter;  // of the dropped tile
        bool solved;
    };
    for (const Case& c : {Case{kSelectEmoji, u'Y', false}, Case{kSelectEmoji, u'X', true},
                          Case{kFinalEmoji, u'X', true}}) {
        SCOPED_TRACE(c.message * 10 + (c.solved ? 1 : 0));
        TearDown();
        SetUp();
        StartAt(c.message);
        const int before = LevelBuilder::curWord;
        Cell* cell = CellsOf(0).at(0);
        ControlableLetter* tile = PoolTile(c.letter);
        Place(tile, cell);
        EXPECT_FALSE(LevelController::canChangeLetters);
        EXPECT_EQ(Shows(tile->_greenOutline), c.solved);
        EXPECT_EQ(Shows(tile->_redOutline), !c.solved);
        harness->AdvanceSeconds(0.55);
        // Solved: the cursor passed the last puzzle, so the reply can go.
        EXPECT_EQ(controller->SendEnabled(), c.solved);
        EXPECT_EQ(LevelBuilder::curWord, c.solved ? 0 : before);
    }
}

TEST_F(LevelControllerTest, SendingIsPossibleOnceAndAnimated) {
    StartAt(kCat, "conversations/play");
    std::vector<Cell*> cells = CellsOf(0);
    Place(PoolTile(u'C'), cells[0]);
    Place(PoolTile(u'A'), cells[1]);
    Place(PoolTile(u'T'), cells[2]);
    harness->AdvanceSeconds(0.55);
    Button* send = SendButton();
    ASSERT_TRUE(controller->SendEnabled());
    // The enable pulse grows the control and brings it back.
    harness->AdvanceSeconds(0.2);
    EXPECT_GT(send->GetTransform().LocalScale().x, 1.02f);
    harness->AdvanceSeconds(1.5);
    EXPECT_FLOAT_EQ(send->GetTransform().LocalScale().x, 1);

    harness->Tap(send->GetGameObject());
    harness->StepFrames(3);
    EXPECT_EQ(ReplyBubbles(), 1);
    for (const auto& b : ChatProbe::Bubbles(*chat)) {
        if (b.kind == "ReplyBubble") {
            EXPECT_EQ(b.text, u"cat");
        }
    }
    EXPECT_FALSE(controller->SendEnabled());
    EXPECT_EQ(send->ListenerCount(), 0u);
    // The next message is on the board.
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    EXPECT_EQ(PoolLetters(), "BIG");

    harness->Tap(send->GetGameObject());
    harness->StepFrames(4);
    EXPECT_EQ(ReplyBubbles(), 1);
}

}  // namespace

// Letters pre-placed in every cell fill the board while it is built: the
// puzzle counts as solved and play goes on. (The content check refuses such
// a puzzle, so the conversation is made here.)
TEST_F(LevelControllerTest, ABoardBuiltFullCountsAsSolved) {
    LevelsData& given = content.AddLevels("conversations/given");
    given.SetLevelsDictinary(content.FindAlphabet("alphabets/abc"));
    LevelsData::Message m;
    m.finalMessage = u"cat big";
    LevelsData::Words cat;
    cat.SetFinalWord(u"cat");
    cat.SetSetUpWord(u"cat");
    LevelsData::Words big;
    big.SetFinalWord(u"big");
    m.message = {cat, big};
    given.AddMessage(m);
    StartAt(0, "conversations/given");
    harness->AdvanceSeconds(1.0);
    EXPECT_EQ(LevelBuilder::curWord, 1);
    EXPECT_EQ(builder->TextField(), u"cat ___");
    EXPECT_EQ(CellsOf(0).size(), 3u);
    EXPECT_EQ(PoolLetters().size(), 3u);  // "big" to play
}

// A row far wider than the board shrinks to fit it, never to nothing and
// never mirrored. (The content check refuses such rows; made here.)
TEST_F(LevelControllerTest, ALongRowShrinksToFitTheBoardAndNeverFlips) {
    for (const char16_t* word : {u"abcabcabcab", u"abcabcabcabcabc", u"abcabcabcabcabcabc"}) {
        const std::u16string text(word);
        SCOPED_TRACE(text.size());
        LevelsData& wide = content.AddLevels("conversations/wide" + std::to_string(text.size()));
        wide.SetLevelsDictinary(content.FindAlphabet("alphabets/abc"));
        LevelsData::Message m;
        m.finalMessage = text;
        LevelsData::Words w;
        w.SetFinalWord(text);
        m.message = {w};
        wide.AddMessage(m);
        PlayerStatistics::SetCurLevels(&wide);
        PlayerStatistics::SetLevel(0);
        GameManager::RestartLevel();
        Settle();
        const float k = Row(0)->LocalScale().x;
        EXPECT_GT(k, 0.25f);
        const Engine::Rect row = Engine::Harness::WorldRect(Row(0)->GetGameObject());
        const Engine::Rect board = Engine::Harness::WorldRect(*harness->GetScene().Find("Canvas"));
        EXPECT_GE(row.x, board.x);
        EXPECT_LE(row.x + row.width, board.x + board.width);
    }
}
