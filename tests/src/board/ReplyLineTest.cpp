// The reply line on the real board: masking, the typing run and its pauses,
// which reply word a puzzle reveals, the final emoji's markup and picture,
// clearing, and the races between a typing run and the next reveal or a send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "src/content/UISettings.h"
#include "tests/src/board/BoardScene.h"

using namespace Engine;
using namespace BoardScenario;

namespace {

constexpr const char* kReply = "conversations/reply";
// Message indexes of conversations/reply.
enum ReplyCase {
    kSeeYouBob = 0,
    kGapFirst = 1,
    kNeverMasked = 2,
    kFinal = 3,
    kLongWordThenGap = 4
};
// FillTimePerSymbol of the test settings.
constexpr double kSymbol = 0.1;

class ReplyLineTest : public BoardScene {
protected:
    std::u16string Line() const { return builder->TextField(); }
    Button* SendButton() const { return controller->_sentButton.Get(); }
    // The player presses send, through the pointer.
    void PressSend() {
        ASSERT_TRUE(controller->SendEnabled());
        harness->Tap(SendButton()->GetGameObject());
        harness->StepFrames(3);  // the reply bubble shows (no typing pause here)
    }
    std::vector<std::u16string> Replies() const {
        std::vector<std::u16string> out;
        for (const auto& b : ChatProbe::Bubbles(*chat)) {
            if (b.kind == "ReplyBubble") out.push_back(b.text);
        }
        return out;
    }
    // Solves the letter puzzle on the board, tile by tile in cell order.
    void SolveLetters() {
        for (Cell* cell : CellsOf(0)) Place(PoolTile(cell->_correctLetter), cell);
    }
    // The emoji pictures laid over the line.
    std::vector<Image*> Smiles() const {
        std::vector<Image*> out;
        Transform& line = builder->Reply()._textField->GetTransform();
        for (int i = 0; i < line.ChildCount(); ++i) {
            if (auto* image = line.GetChild(i)->GetGameObject().GetComponent<Image>())
                out.push_back(image);
        }
        return out;
    }
    // Picks the final emoji tile showing `sprite` and waits out the judging.
    void PickFinal(const char* sprite) {
        std::vector<Cell*> cells = CellsOf(0);
        ASSERT_EQ(cells.size(), 1u);
        for (ControlableLetter* tile : PoolTiles()) {
            if (tile->CurrentEmoji() == Emoji(sprite)) Place(tile, cells[0]);
        }
        harness->AdvanceSeconds(0.55);
    }
};

TEST_F(ReplyLineTest, RevealingAWordTypesItWithOnePausePerMaskedSymbol) {
    StartAt(kSeeYouBob, kReply);
    EXPECT_EQ(Line(), u"___ ___, ___!");
    EXPECT_EQ(builder->Reply().words, (std::vector<std::u16string>{u"___", u"___,", u"___!"}));

    builder->FillTextField(1);
    // Nothing shows before the first pause is over; the masked ',' and the
    // space before it pass without one.
    EXPECT_TRUE(builder->Typing());
    EXPECT_EQ(Line(), u"___ ___, ___!");
    const std::u16string steps[] = {u"___ y__, ___!", u"___ yo_, ___!", u"___ you, ___!"};
    for (std::size_t k = 0; k < 3; ++k) {
        // The caret stands before the symbol that types in next.
        RectTransform* caret = builder->Reply()._typingCaret.Get();
        ASSERT_TRUE(caret && caret->GetGameObject().ActiveInHierarchy());
        const CharacterBox next =
            builder->Reply()._textField->CharacterCorners(static_cast<int>(4 + k));
        const Vec3 expected = builder->Reply()._textField->GetTransform().TransformPoint(
            {next.bottomLeft.x, next.Center().y, 0});
        EXPECT_NEAR(caret->Position().x, expected.x, 0.01);
        EXPECT_NEAR(caret->Position().y, expected.y, 0.01);
        harness->AdvanceSeconds(kSymbol);
        EXPECT_EQ(Line(), steps[k]);
    }
    // Three pauses, then one frame, and the run is over.
    harness->StepFrames(2);
    EXPECT_FALSE(builder->Typing());
    EXPECT_FALSE(builder->Reply()._typingCaret->GetGameObject().ActiveSelf());
    EXPECT_EQ(Line(), u"___ you, ___!");
}

TEST_F(ReplyLineTest, SpacesGraveAccentsAndTheUnchangeableCharactersAreNeverMasked) {
    StartAt(kNeverMasked, kReply);
    // Digits are masked like letters; the authored punctuation ('?' among
    // it) shows from the start.
    EXPECT_EQ(Line(), u"__?! __`_ _.__,");
    EXPECT_EQ(builder->Reply().words, (std::vector<std::u16string>{u"__?!", u"__`_", u"_.__,"}));
}

TEST_F(ReplyLineTest, TheRevealedWordFollowsTheCursorUnlessAWordNumberIsGiven) {
    struct Reveal {
        const char* name;
        int curWord, offset;
        std::optional<int> wordsCount;
        const char16_t* line;
    };
    const Reveal reveals[] = {
        {"the cursor", 1, 0, std::nullopt, u"___ you, ___!"},
        {"the cursor plus the offset", 1, 1, std::nullopt, u"___ ___, Bob!"},
        {"word 0 whatever the cursor", 2, 0, 0, u"See ___, ___!"},
        {"past the reply", 3, 0, std::nullopt, u"___ ___, ___!"},
        {"word 3 of three", 0, 0, 3, u"___ ___, ___!"},
        {"word -1", 0, 0, -1, u"___ ___, ___!"},
    };
    for (const Reveal& r : reveals) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        StartAt(kSeeYouBob, kReply);
        LevelBuilder::curWord = r.curWord;
        LevelBuilder::AdditionalWordsOffset = r.offset;
        builder->FillTextField(r.wordsCount, false);
        EXPECT_EQ(Line(), r.line);
        EXPECT_FALSE(builder->Typing());
    }
}

TEST_F(ReplyLineTest, ARunTowardsAShorterOrAnEqualTextMakesNoPause) {
    StartAt(kSeeYouBob, kReply);
    builder->SetTextField(u"___ ___, ___!");
    EXPECT_TRUE(builder->Typing());
    harness->StepFrames(1);
    EXPECT_FALSE(builder->Typing());
    EXPECT_EQ(Line(), u"___ ___, ___!");

    builder->SetTextField(u"short");
    EXPECT_EQ(Line(), u"short");
    EXPECT_FALSE(builder->Typing());
}

TEST_F(ReplyLineTest, SolvedPuzzlesRevealTheirWordsInOrderAndTheReplyIsSentWhole) {
    StartAt(kSeeYouBob, kReply);
    for (const char16_t* line : {u"See ___, ___!", u"See you, ___!", u"See you, Bob!"}) {
        SolveLetters();
        harness->AdvanceSeconds(0.55);
        EXPECT_EQ(Line(), line);
    }
    PressSend();
    EXPECT_EQ(Replies(), std::vector<std::u16string>{u"See you, Bob!"});
}

// A Gap first in a later message reveals into that message's masked reply.
TEST_F(ReplyLineTest, AGapFirstInTheNextMessageIsRevealedAfterTheMask) {
    StartAt(kSeeYouBob, kReply);
    for (int i = 0; i < 3; ++i) {
        SolveLetters();
        harness->AdvanceSeconds(0.55);
    }
    PressSend();
    ASSERT_EQ(PlayerStatistics::Level(), kGapFirst);
    harness->AdvanceSeconds(0.5);
    EXPECT_EQ(Line(), u"oh, __ ___!");
    for (int i = 0; i < 2; ++i) {
        SolveLetters();
        harness->AdvanceSeconds(0.55);
    }
    PressSend();
    EXPECT_EQ(Replies(), (std::vector<std::u16string>{u"See you, Bob!", u"oh, hi you!"}));
}

TEST_F(ReplyLineTest, TheChosenFinalEmojiIsSetAsLinkMarkupWithItsPictureOverTheTilde) {
    struct Pick {
        const char* sprite;
        const char16_t* line;
        int pictures;
    };
    // Index 3 of the conversation's emoji set, and one that is not in it.
    const Pick picks[] = {{"emoji:🥳", u"yes <link=\"3\">~</link>", 1},
                          {"emoji:🦄", u"yes <link=\"-1\">~</link>", 0}};
    for (const Pick& pick : picks) {
        SCOPED_TRACE(pick.sprite);
        TearDown();
        SetUp();
        if (pick.pictures == 0) {
            // The checker refuses a final emoji outside the set, so the
            // fixture's set has it last; taken out here, as unchecked content
            // would have it.
            auto& set = const_cast<::EmojiesDictionary&>(*content.FindEmojiSet("emoji_sets/reply"));
            ASSERT_EQ(set.Sprites.back()->name, pick.sprite);
            set.Sprites.pop_back();
        }
        StartAt(kFinal, kReply);
        harness->AdvanceSeconds(0.5);
        ASSERT_EQ(Line(), u"yes _");
        PickFinal(pick.sprite);
        EXPECT_EQ(Line(), pick.line);
        EXPECT_EQ(builder->Reply()._textField->VisibleText(), u"yes ~");
        const std::vector<Image*> smiles = Smiles();
        ASSERT_EQ(static_cast<int>(smiles.size()), pick.pictures);
        if (pick.pictures == 1) {
            EXPECT_EQ(smiles[0]->GetSprite(), Emoji(pick.sprite));
            // Exactly over the '~', as tall as the line, and the '~' not drawn.
            const CharacterBox tilde = builder->Reply()._textField->CharacterCorners(4);
            const Vec3 at = smiles[0]->GetTransform().LocalPosition();
            EXPECT_NEAR(at.x, tilde.Center().x, 0.01);
            EXPECT_NEAR(at.y, tilde.Center().y, 0.01);
            const Vec2 size = smiles[0]->GetGameObject().GetRectTransform()->GetRect().Size();
            EXPECT_NEAR(size.y, tilde.topRight.y - tilde.bottomLeft.y, 0.01);
            EXPECT_NEAR(size.x, tilde.topRight.x - tilde.bottomLeft.x, 0.01);
            for (const TextGlyph& g : builder->Reply()._textField->Glyphs())
                EXPECT_NE(g.firstUnit, 4);
        } else {
            // Without a picture the '~' stays.
            EXPECT_EQ(builder->Reply()._textField->Glyphs().back().firstUnit, 4);
        }
        PressSend();
        EXPECT_EQ(Replies(), std::vector<std::u16string>{pick.line});
    }
}

TEST_F(ReplyLineTest, TheFinalEmojiIsSetAtOnceEvenWhileTheWordBeforeItTypes) {
    // Picked on the first frame, while "yes" of the Gap is still typing.
    PlayerStatistics::SetCurLevels(content.FindLevels(kReply));
    PlayerStatistics::SetLevel(kFinal);
    harness->StepFrames(1);
    ASSERT_TRUE(builder->Typing());
    PickFinal("emoji:😍");
    EXPECT_FALSE(builder->Typing());
    EXPECT_EQ(Line(), u"yes <link=\"1\">~</link>");
}

TEST_F(ReplyLineTest, ClearingLeavesAnEmptyLineWithoutPictures) {
    StartAt(kFinal, kReply);
    PickFinal("emoji:🥳");
    ASSERT_EQ(Smiles().size(), 1u);
    builder->ClearTextField();
    EXPECT_EQ(Line(), u"");
    EXPECT_TRUE(Smiles().empty());
    harness->StepFrames(1);
    EXPECT_EQ(builder->Reply()._textField->GetTransform().ChildCount(), 0);
}

TEST_F(ReplyLineTest, APictureIsLaidOnlyForALinkNumberingAnEntryOfThePool) {
    StartAt(kFinal, kReply);
    const std::vector<const Sprite*> pool{Emoji("emoji:😀"), Emoji("emoji:😍")};
    builder->SetTextField(
        u"<link=\"1\">~</link> <link=\"2\">~</link> <link=\"x\">~</link> <link=\"01\">~</link> "
        u"<link=\"99999999999\">~</link>",
        false);
    builder->MakeSmiles(pool);
    const std::vector<Image*> smiles = Smiles();
    // "01" reads as 1; 2 is past the pool, "x" and an overflow are no numbers.
    ASSERT_EQ(smiles.size(), 2u);
    EXPECT_EQ(smiles[0]->GetSprite(), pool[1]);
    EXPECT_EQ(smiles[1]->GetSprite(), pool[1]);
}

// A word revealed while the one before it is still typing: both end whole.
TEST_F(ReplyLineTest, AWordRevealedDuringTheRunBeforeItDoesNotFreezeThatOne) {
    StartAt(kLongWordThenGap, kReply);
    SolveLetters();
    // "cabbages" needs 0.8 s; the Gap reveals "too" after 0.5 s.
    harness->AdvanceSeconds(0.55);
    ASSERT_TRUE(builder->Typing());
    EXPECT_EQ(Line().substr(0, 4), u"cabb");
    EXPECT_NE(Line().substr(0, 8), u"cabbages");
    harness->AdvanceSeconds(1.0);
    EXPECT_FALSE(builder->Typing());
    EXPECT_EQ(Line(), u"cabbages too");
}

// Send pressed while the last word is typing: the whole reply goes out and
// the run cannot write the old reply into the next message's line.
TEST_F(ReplyLineTest, ASendDuringTheRunSendsTheWholeReply) {
    StartAt(kGapAtEnd);
    SolveLetters();
    harness->AdvanceSeconds(0.55);
    ASSERT_TRUE(builder->Typing());
    ASSERT_NE(Line(), u"ok bye");
    PressSend();
    EXPECT_EQ(Replies(), std::vector<std::u16string>{u"ok bye"});
    harness->AdvanceSeconds(1.0);
    EXPECT_EQ(Line(), u"___ _____ ____");  // the next message, masked
}

TEST_F(ReplyLineTest, ASkipStartsFromAFullyMaskedLineAndStopsTheRun) {
    // Skipped after the final emoji: its picture does not stay on the line.
    StartAt(kFinal, kReply);
    PickFinal("emoji:🥳");
    manager->SkipLevel();
    harness->StepFrames(1);
    EXPECT_EQ(Line(), u"________ ___");
    EXPECT_TRUE(Smiles().empty());

    // Skipped while "cabbages" types, ending the conversation: the run does
    // not write it back into the cleared line.
    SolveLetters();
    harness->AdvanceSeconds(0.2);
    ASSERT_TRUE(builder->Typing());
    manager->SkipLevel();
    harness->AdvanceSeconds(1.0);
    EXPECT_EQ(Line(), u"");
}

}  // namespace
