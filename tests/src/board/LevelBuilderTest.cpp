// The board the builder lays out for each puzzle kind, on the real authored
// board: cells, hints, pre-placed letters, answer tiles, word cells, chain
// labels and emojis, Gap puzzles, fitting, the start animation and the
// typing watch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/headless/SceneDump.h"
#include "engine/core/Log.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/ui/CanvasGroup.h"
#include "src/board/EmojiControllable.h"
#include "src/board/ListExtensions.h"
#include "src/board/WordCell.h"
#include "src/interaction/ChainCell.h"
#include "src/interaction/ChainController.h"
#include "tests/src/board/BoardScene.h"

using namespace Engine;
using namespace BoardScenario;
using Outline = ControlableLetter::OutLineState;

namespace {

// Gathers these cases under their own suite name. The harness, builder, controller, chat and
// content they use come from BoardScene, which sets up a fresh board for each test.
class LevelBuilderTest : public BoardScene {};

// A letter pre-placed from the set-up word.
struct Placed {
    // Index into the cells of all rows taken together, not within one row: in a board of AB over
    // CD, 2 would be the C.
    int cell;
    char letter;
    // True when the letter is the one its cell asks for. It selects the expected outline, green or
    // red, and the expected IsHoldingRight.
    bool green;
};

// One puzzle and the whole board it should give. Every check of the test runs for every entry, so
// a new puzzle kind needs only a new entry with all fields filled.
struct LetterCase {
    const char* name;
    int message;
    std::vector<std::string> rows;   // expected letters of the cells, per row
    std::vector<const char*> hints;  // per cell, in row order; nullptr: none
    std::string pool;                // letters of the pool's tiles, in order
    std::vector<Placed> placed;
    UnitType unit;
};

// Each case flattens the cells of all rows into one list, and the hints and pre-placed letters are
// then looked up by position in that list. A right pre-placed letter uses up its pool tile, so
// "set-up _A" leaves CT. A wrong one does not: "set-up X" still offers C, A and T.
TEST_F(LevelBuilderTest, LetterPuzzlesLayOutCellsHintsAndTiles) {
    const LetterCase cases[] = {
        {"CAT", kCat, {"CAT"}, {"emoji:🐱", "emoji:🍎", "emoji:🌴"}, "CAT", {}, UnitType::Cell},
        {"AB_CD",
         kTwoRows,
         {"AB", "CD"},
         {"emoji:🍎", "emoji:🐝", "emoji:🐱", "emoji:🐶"},
         "ABCD",
         {},
         UnitType::Cell},
        {"set-up _A",
         kSetUpA,
         {"CAT"},
         {"emoji:🐱", "emoji:🍎", "emoji:🌴"},
         "CT",
         {{1, 'A', true}},
         UnitType::Cell},
        {"set-up X",
         kSetUpX,
         {"CAT"},
         {"emoji:🐱", "emoji:🍎", "emoji:🌴"},
         "CAT",
         {{0, 'X', false}},
         UnitType::Cell},
        {"set-up __A",
         kSetUpAba,
         {"ABA"},
         {"emoji:🍎", "emoji:🐝", "emoji:🍎"},
         "BA",
         {{2, 'A', true}},
         UnitType::Cell},
        {"WithoutEmoji",
         kWithoutEmoji,
         {"CAT"},
         {nullptr, nullptr, nullptr},
         "CAT",
         {},
         UnitType::Cell},
        {"Reverse",
         kReverse,
         {"CAT"},
         {nullptr, nullptr, nullptr},
         "CAT",
         {},
         UnitType::ReverseCell},
    };
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest prepares the fixture once per test, not per case, so it is torn down and set up by
        // hand. Otherwise cells and counters of the previous case would still be on the board.
        TearDown();
        SetUp();
        StartAt(c.message);

        std::vector<Cell*> all;
        for (std::size_t r = 0; r < builder->lines.size(); ++r) {
            // Rows past the expected ones must be switched off and also yield no letters. With
            // AB_CD rows 0 and 1 show; with CAT only row 0 does.
            const bool expectActive = r == 0 || r < c.rows.size();
            EXPECT_EQ(Row(static_cast<int>(r))->GetGameObject().ActiveSelf(), expectActive)
                << "row " << r;
            const std::vector<Cell*> cells = CellsOf(static_cast<int>(r));
            std::string letters;
            for (Cell* cell : cells) {
                // The cell stores a UTF-16 unit. Narrowing it loses nothing here because every
                // expected letter is plain ASCII.
                letters += static_cast<char>(cell->_correctLetter);
                EXPECT_EQ(cell->Type(), c.unit);
                all.push_back(cell);
            }
            EXPECT_EQ(letters, r < c.rows.size() ? c.rows[r] : "") << "row " << r;
        }
        // Stops the case here on a mismatch, as the loop below indexes the hints by cell.
        ASSERT_EQ(all.size(), c.hints.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Sprite* expected = c.hints[i] ? Emoji(c.hints[i]) : nullptr;
            EXPECT_EQ(HintOf(all[i]), expected) << "cell " << i;
            // A missing hint needs more than a null sprite: the holder must turn fully transparent
            // as well, and a present one must be untinted.
            EXPECT_EQ(all[i]->_emojiHolder->GetColor(), expected ? Color::White() : Color::Clear());
        }
        EXPECT_EQ(PoolLetters(), c.pool);
        // The level count includes cells that are already filled, and the filled count includes
        // wrong letters. "set-up X" therefore expects 3 cells with 1 filled, although X is not
        // what its cell asks for.
        EXPECT_EQ(controller->cellsCountOnLevel, static_cast<int>(all.size()));
        EXPECT_EQ(controller->filledCells, static_cast<int>(c.placed.size()));
        EXPECT_EQ(controller->cells.size(), all.size());

        for (std::size_t i = 0; i < all.size(); ++i) {
            auto placed = std::find_if(c.placed.begin(), c.placed.end(), [i](const Placed& p) {
                return p.cell == static_cast<int>(i);
            });
            Cell* cell = all[i];
            if (placed == c.placed.end()) {
                EXPECT_FALSE(cell->isHolding()) << "cell " << i;
                continue;
            }
            ControlableLetter* tile = cell->HoldedLetter();
            // Ends the test on a missing tile, since each check below dereferences it.
            ASSERT_NE(tile, nullptr) << "cell " << i;
            EXPECT_EQ(tile->CorrespondingLetter(), static_cast<char16_t>(placed->letter));
            // Cell and tile refer to each other, and the tile must also be a child of the cell's
            // object and sit exactly on its letter holder. A pre-placed letter is thus checked for
            // both its links and its position.
            EXPECT_EQ(tile->Cell.Get(), cell);
            EXPECT_EQ(&tile->GetTransform().Parent()->GetGameObject(), &cell->GetGameObject());
            EXPECT_EQ(tile->GetRectTransform()->AnchoredPosition(),
                      cell->_letterHolder->AnchoredPosition());
            // Exactly one outline may show, so both are checked for either outcome.
            EXPECT_EQ(Shows(tile->_greenOutline), placed->green);
            EXPECT_EQ(Shows(tile->_redOutline), !placed->green);
            EXPECT_EQ(cell->IsHoldingRight, placed->green);
        }

        // Reverse tiles show the emoji of the cell at their position instead
        // of their letter; other tiles show their letter.
        const std::vector<ControlableLetter*> tiles = PoolTiles();
        // Only tiles still in the pool are looked at here; pre-placed ones have already left it.
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            ControlableLetter* t = tiles[i];
            const bool emojiTile = c.unit == UnitType::ReverseCell;
            EXPECT_EQ(t->_emojiHolder->GetGameObject().ActiveSelf(), emojiTile);
            EXPECT_EQ(t->_letterHolder->GetText().empty(), emojiTile);
        }
        if (c.unit == UnitType::ReverseCell) {
            ASSERT_EQ(tiles.size(), 3u);
            EXPECT_EQ(tiles[0]->CurrentEmoji(), Emoji("emoji:🐱"));
            EXPECT_EQ(tiles[1]->CurrentEmoji(), Emoji("emoji:🍎"));
            EXPECT_EQ(tiles[2]->CurrentEmoji(), Emoji("emoji:🌴"));
        }
    }
}

// The whole word stands in a single cell, and the choice is judged by letters that stand for right
// and wrong. The cell asks for X and the tiles carry Y, X, Y, so only the middle tile, the cat,
// matches. The player sees pictures only, hence the empty letter labels.
TEST_F(LevelBuilderTest, SelectEmojiBuildsOneWordCellAndEmojiTiles) {
    StartAt(kSelectEmoji);
    const std::vector<Cell*> cells = CellsOf(0);
    ASSERT_EQ(cells.size(), 1u);
    // CellsOf hands out base pointers, so the cast also proves that the cell built is the word
    // kind.
    auto* word = dynamic_cast<WordCell*>(cells[0]);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->_correctLetter, u'X');
    EXPECT_EQ(word->_letterLabel->GetText(), u"CAT");
    EXPECT_FALSE(word->isHolding());
    EXPECT_EQ(controller->cellsCountOnLevel, 1);
    EXPECT_EQ(PoolLetters(), "YXY");
    const std::vector<ControlableLetter*> tiles = PoolTiles();
    const char* pictures[] = {"emoji:🐶", "emoji:🐱", "emoji:🐭"};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->CurrentEmoji(), Emoji(pictures[i]));
        EXPECT_TRUE(tiles[i]->_letterHolder->GetText().empty());
    }
}

// The message opens with a Gap, which needs no play. After StartAt the cursor is already at 1,
// with no tile placed by the test.
TEST_F(LevelBuilderTest, FinalEmojiAfterAGapBuildsInTheSameCall) {
    StartAt(kFinalEmoji);
    // The Gap revealed its word and the next puzzle was built at once.
    EXPECT_EQ(LevelBuilder::curWord, 1);
    // The Gap's word is written out, while the emoji still to be chosen is masked as a single
    // underscore.
    EXPECT_EQ(builder->TextField(), u"so _");
    const std::vector<Cell*> cells = CellsOf(0);
    ASSERT_EQ(cells.size(), 1u);
    auto* word = dynamic_cast<WordCell*>(cells[0]);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->GetGameObject().Name(), "FinalCell");
    EXPECT_EQ(word->_letterLabel->GetText(), u"SELECT FINAL EMOJI");
    EXPECT_EQ(word->_correctLetter, u'X');
    // Every tile carries the letter the cell asks for, so whichever emoji the player picks is
    // accepted.
    EXPECT_EQ(PoolLetters(), "XXX");
    EXPECT_EQ(controller->cellsCountOnLevel, 1);
    ASSERT_EQ(controller->cells.size(), 1u);
    // The controller must track this very cell, not one left over from the Gap's step.
    EXPECT_EQ(controller->cells[0].Get(), word);
}

// Follows the reply line in time: HI is solved by hand, the Gap then reveals its own word, and the
// third word is left unsolved. The waits add up, so changing one shifts all later checks.
TEST_F(LevelBuilderTest, AGapInTheMiddleRevealsItsWordAndBuildsTheNextPuzzle) {
    StartAt(kGapInMiddle);
    EXPECT_EQ(builder->TextField(), u"__ _____ ___");
    for (char16_t letter : std::u16string(u"HI")) {
        std::vector<Cell*> cells = CellsOf(0);
        Cell* target = letter == u'H' ? cells[0] : cells[1];
        Place(PoolTile(letter), target);
    }
    // Typed in at 0.1 s a symbol.
    EXPECT_EQ(builder->TextField(), u"__ _____ ___");
    // Two symbols at 0.1 s take 0.2 s, so "hi" is complete while the Gap's word has not begun.
    harness->AdvanceSeconds(0.25);
    EXPECT_EQ(builder->TextField(), u"hi _____ ___");
    // Now 0.55 s have passed since the last tile was placed, enough for the solved word to be
    // judged and the cursor to pass both HI and the Gap.
    harness->AdvanceSeconds(0.3);
    // Solved HI, the Gap gives "there", and YOU is on the board.
    EXPECT_EQ(LevelBuilder::curWord, 2);
    // The five symbols of "there" need 0.5 s; the rest is a margin for whole frames.
    harness->AdvanceSeconds(0.55);
    EXPECT_EQ(builder->TextField(), u"hi there ___");
    EXPECT_EQ(CellsOf(0).size(), 3u);
    EXPECT_EQ(PoolLetters(), "YOU");
    // YOU is still open, so the message must not be sendable yet.
    EXPECT_FALSE(controller->SendEnabled());
}

TEST_F(LevelBuilderTest, AGapAtTheEndCompletesTheMessageInTheSameCall) {
    StartAt(kGapAtEnd);
    // This is a static member, shared by all tests, so it is set to a known value before the check
    // at the end relies on it.
    LevelBuilder::AdditionalWordsOffset = 0;
    std::vector<Cell*> cells = CellsOf(0);
    Place(PoolTile(u'O'), cells[0]);
    Place(PoolTile(u'K'), cells[1]);
    // Lets the judging of OK finish, after which the Gap reveals its word. The next wait of 0.35 s
    // then covers three symbols at 0.1 s each.
    harness->AdvanceSeconds(0.55);
    harness->AdvanceSeconds(0.35);  // "bye" types in
    EXPECT_EQ(builder->TextField(), u"ok bye");
    // With the last word done the cursor returns to 0 instead of staying past the end at 2. The
    // enabled send button is what marks the message as complete.
    EXPECT_EQ(LevelBuilder::curWord, 0);
    EXPECT_EQ(LevelBuilder::AdditionalWordsOffset, 0);
    EXPECT_TRUE(controller->SendEnabled());
}

TEST_F(LevelBuilderTest, ChainLabelsSitOnTheirColumns) {
    StartAt(kChainLabels);
    ChainController* chains = builder->Chain->GetGameObject().GetComponent<ChainController>();
    ASSERT_NE(chains, nullptr);
    EXPECT_TRUE(builder->Chain->GetGameObject().ActiveSelf());
    // A chain board uses neither letter rows nor the tile pool, so both must be switched off.
    EXPECT_FALSE(Row(0)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(builder->linePool->GetGameObject().ActiveSelf());

    // The '+' joins two words under one label: it counts as one plus and is shown as a space,
    // which is why "ICE+CREAM CAKE" gives two labels and not three.
    EXPECT_EQ(chains->Pluses, 1);
    ASSERT_EQ(chains->cells.size(), 2u);
    EXPECT_EQ(chains->cells.at(0)->label->GetText(), u"ICE CREAM");
    EXPECT_EQ(chains->cells.at(1)->label->GetText(), u"CAKE");
    // Labels are keyed by column, and the third column of emojis has none.
    EXPECT_EQ(chains->cells.count(2), 0u);
    EXPECT_EQ(chains->cells.at(0)->label->GetColor(), Color::Grey());
    auto* grid = builder->Chain->GetGameObject().GetComponent<GridLayoutGroup>();
    EXPECT_EQ(grid->Constraint(), GridLayoutGroup::ConstraintKind::FixedColumnCount);
    EXPECT_EQ(grid->ConstraintCount(), 3);
    // Three per column: the grid cells of the three-tall entry.
    EXPECT_EQ(grid->CellSize().y, 160);
    // Every character of "ICE+CREAM CAKE" counts, though the chain never uses it.
    EXPECT_EQ(controller->cellsCountOnLevel, 14);

    // Not shuffled: the first of each column is the right one.
    ASSERT_EQ(chains->currentEmojies.size(), 9u);
    // The builder and the chain controller each keep a list of the emojis, and the two must agree
    // in size.
    EXPECT_EQ(builder->chainEmojies.size(), 9u);
    for (std::size_t i = 0; i < chains->currentEmojies.size(); ++i) {
        const auto& e = chains->currentEmojies[i];
        // The flat list runs column by column, three entries each: entries 0 to 2 are column 0, 3
        // to 5 column 1, 6 to 8 column 2. The right ones are therefore entries 0, 3 and 6.
        EXPECT_EQ(e.Column, static_cast<int>(i / 3));
        EXPECT_EQ(e.Emoji->IsRight(), i % 3 == 0) << i;
    }
    // Each label is centred over the emojis of its column.
    for (int column = 0; column < 2; ++column) {
        // The first emoji of a column is entry column * 3, so the label of column 1 is compared
        // with entry 3. Only x matters, as the label and the emojis stand at different heights.
        const float labelX = Harness::CenterOf(chains->cells.at(column)->GetGameObject()).x;
        const float emojiX =
            Harness::CenterOf(
                chains->currentEmojies[static_cast<std::size_t>(column * 3)].Emoji->GetGameObject())
                .x;
        EXPECT_NEAR(labelX, emojiX, 0.5f) << "column " << column;
    }

    // The next board clears labels and emojis.
    builder->BuildLevel(kChainLabels);
    // Nine and not eighteen: the list is replaced at once, before any frame has run. The label
    // objects are counted only after a frame.
    EXPECT_EQ(chains->currentEmojies.size(), 9u);
    harness->StepFrames(1);
    EXPECT_EQ(builder->ChainCells->ChildCount(), 2);
}

// The order is random here, so the emojis are grouped by sprite name before checking. Both fire
// emojis must count as right; marking only the first would leave one of the player's correct picks
// judged wrong.
TEST_F(LevelBuilderTest, AChainColumnMayListItsRightEmojiTwice) {
    StartAt(kChainTwins);  // shuffled
    ChainController* chains = builder->Chain->GetGameObject().GetComponent<ChainController>();
    std::map<std::string, std::vector<bool>> rightByName;
    for (const auto& e : chains->currentEmojies) {
        rightByName[e.Emoji->Icon->GetSprite()->name].push_back(e.Emoji->IsRight());
    }
    EXPECT_EQ(rightByName["emoji:🔥"], (std::vector<bool>{true, true}));
    EXPECT_EQ(rightByName["emoji:🧊"], (std::vector<bool>{false}));
    EXPECT_EQ(rightByName["emoji:🐶"], (std::vector<bool>{true}));
    EXPECT_EQ(chains->Pluses, 0);
    // Two columns, the taller one holding three.
    EXPECT_EQ(chains->Container->ConstraintCount(), 2);
    EXPECT_EQ(chains->Container->CellSize().y, 160);
}

TEST_F(LevelBuilderTest, ALetterMissingFromTheAlphabetLeavesItsCellWithoutAHint) {
    // Content with such a letter does not pass the content check, so the
    // conversation is made here.
    LevelsData& zoo = content.AddLevels("conversations/zoo");
    // The alphabet has to be attached before the board is built, because the hints are looked up
    // in it.
    zoo.SetLevelsDictinary(content.FindAlphabet("alphabets/abc"));
    LevelsData::Message m;
    m.finalMessage = u"zoo";
    LevelsData::Words w;
    w.SetFinalWord(u"zoo");
    // Keeps the tiles in word order, which the pool check at the end depends on.
    w.Randomize = false;
    m.message = {w};
    zoo.AddMessage(m);
    // Capturing starts before the build, since the error is logged while the cells are laid out.
    LogCapture log;
    StartAt(0, "conversations/zoo");
    const std::vector<Cell*> cells = CellsOf(0);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(HintOf(cells[0]), nullptr);
    EXPECT_EQ(cells[0]->_emojiHolder->GetColor(), Color::Clear());
    EXPECT_EQ(HintOf(cells[1]), Emoji("emoji:🐙"));
    // One missing letter gives one error and does not stop the build: the Z still gets its cell
    // and its tile, and both O cells still find their hint.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "no such letter in Alphabet"), 1);
    EXPECT_EQ(PoolLetters(), "ZOO");
}

TEST_F(LevelBuilderTest, RandomizeShufflesThePool) {
    // Two tiles: each shuffle step moves a tile off its own place.
    StartAt(kShuffled);
    // With two tiles, swapped is the only order left, so the result is certain and needs no fixed
    // random seed.
    EXPECT_EQ(PoolLetters(), "BA");
}

TEST_F(LevelBuilderTest, EveryBuildStartsFromACleanBoard) {
    StartAt(kCatTwice);
    const std::vector<Cell*> first = CellsOf(0);
    Place(PoolTile(u'C'), first[0]);
    Place(PoolTile(u'A'), first[1]);
    Place(PoolTile(u'T'), first[2]);
    // Waits for the judging to finish, which is what replaces the solved board with the second
    // CAT.
    harness->AdvanceSeconds(0.55);
    harness->StepFrames(1);
    EXPECT_EQ(LevelBuilder::curWord, 1);
    // The search covers the whole scene and not just row 0, so pieces of the first CAT left
    // anywhere in it could raise the count from 3 towards 6.
    EXPECT_EQ(harness->GetScene().FindObjectsOfType<Cell>().size(), 3u);
    EXPECT_EQ(harness->GetScene().FindObjectsOfType<ControlableLetter>().size(), 3u);
    EXPECT_EQ(controller->cells.size(), 3u);
    // A count carried over from the first word would make the second look solved too early.
    EXPECT_EQ(controller->filledCells, 0);
    // Tiles must be movable again by the time the second puzzle stands.
    EXPECT_TRUE(LevelController::canChangeLetters);
}

TEST_F(LevelBuilderTest, TheFittedScaleFollowsTheCanvasWidth) {
    struct Case {
        float width;
        float scale;
    };
    // Past about 1.3 times the canvas the row fits nine tenths of it
    // instead of shrinking to nothing or mirroring.
    const Case cases[] = {{800, 1}, {1000, 1}, {1200, 0.8f}, {2000, 0.45f}, {2500, 0.36f}};
    Scene& s = harness->GetScene();
    GameObject& canvasNode = s.CreateObject("Wide");
    auto* canvas = canvasNode.AddComponent<Canvas>();
    // Reference and screen size are equal, so one canvas unit is one pixel and the widths in the
    // table read directly against 1000.
    canvas->SetReferenceResolution({1000, 1000});
    canvas->SetScreenSize({1000, 1000});
    ASSERT_EQ(canvasNode.GetRectTransform()->SizeDelta().x, 1000);
    // The helper is given only the node, so the node hangs under the canvas it is to be measured
    // against.
    GameObject& node = s.CreateObject("Node", &canvasNode);
    for (const Case& c : cases) {
        node.GetRectTransform()->SetSizeDelta({c.width, 10});
        // Slightly too wide gives 2 - width / canvas: 1200 on 1000 gives 0.8. That formula would
        // reach 0 at 2000 and -0.5 at 2500, so wider nodes use 0.9 * canvas / width instead: 0.45
        // and 0.36. The two meet at a ratio of about 1.316, so the scale has no jump there.
        const Vec3 k = LevelBuilder::GetTransformFittedScale(*node.GetRectTransform());
        EXPECT_NEAR(k.x, c.scale, 1e-5f) << c.width;
        EXPECT_EQ(k.x, k.y);
        EXPECT_EQ(k.y, k.z);
    }
}

TEST_F(LevelBuilderTest, AWideFirstRowIsScaledDownToTheCanvas) {
    struct Case {
        int message;
        float row0;  // scale of row 0; the pool and further rows stay at 1
    };
    // Eight cells of 140 with spacing 16 and margins of 24 make a row of
    // 1280 on a 1080 canvas.
    for (const Case& c :
         {Case{kCat, 1}, Case{kTwoRows, 1}, Case{kEightLetters, 2 - 1280.0f / 1080}}) {
        SCOPED_TRACE(c.message);
        TearDown();
        SetUp();
        StartAt(c.message);
        // The long row is 8 * 140 + 7 * 16 + 2 * 24 = 1280. Its ratio to 1080 is about 1.19, still
        // in the gentle range, so the scale is 2 - 1.185, about 0.815.
        EXPECT_NEAR(Row(0)->LocalScale().x, c.row0, 1e-4f);
        EXPECT_EQ(Row(0)->LocalScale().x, Row(0)->LocalScale().y);
        EXPECT_EQ(Row(1)->LocalScale(), Vec3::One());
        EXPECT_EQ(builder->linePool->LocalScale(), Vec3::One());
    }
}

// Pieces at or below Center's height start 200 units under their place, those above it 200 units
// over, and both fade in on the way to rest.
TEST_F(LevelBuilderTest, PiecesSlideInFromEitherSideOfCenter) {
    Scene& s = harness->GetScene();
    GameObject& holder = s.CreateObject(
        "Pieces", &builder->Center->GetGameObject().GetTransform().Parent()->GetGameObject());
    GameObject& level = s.CreateObject("Level", &holder);
    GameObject& above = s.CreateObject("Above", &holder);
    // Play starts, and the contact's first answer is posted (its end brings
    // the board in again).
    harness->AdvanceSeconds(0.2);
    // Same world height as Center, and 100 units above it.
    level.GetRectTransform()->SetPosition(builder->Center->Position());
    above.GetRectTransform()->SetPosition(builder->Center->Position() + Vec3(0, 100, 0));
    // Rest positions are read before the animation moves anything; all later expectations are
    // offsets from them.
    const float levelY = level.GetRectTransform()->AnchoredPosition().y;
    const float aboveY = above.GetRectTransform()->AnchoredPosition().y;

    builder->PlayStartAnimation({level.GetRectTransform(), above.GetRectTransform()});
    EXPECT_FLOAT_EQ(level.GetRectTransform()->AnchoredPosition().y,
                    levelY - 200);  // counts as below
    EXPECT_FLOAT_EQ(above.GetRectTransform()->AnchoredPosition().y, aboveY + 200);
    // The test gives its pieces no CanvasGroup, so the animation has to supply the one it fades.
    EXPECT_EQ(level.GetComponent<CanvasGroup>()->Alpha(), 0);

    harness->AdvanceSeconds(0.1);
    const float midway = level.GetRectTransform()->AnchoredPosition().y;
    EXPECT_GT(midway, levelY - 200);
    EXPECT_LT(midway, levelY);

    // A new start animation completes the running one first.
    builder->PlayStartAnimation({level.GetRectTransform()});
    // The offset is measured from the true rest position. Had the first run not been completed,
    // the piece would start 200 below its midway point and come to rest in the wrong place.
    EXPECT_FLOAT_EQ(level.GetRectTransform()->AnchoredPosition().y, levelY - 200);
    // This piece is not in the second list, so only completing the first run can have brought it
    // to its place at full alpha.
    EXPECT_FLOAT_EQ(above.GetRectTransform()->AnchoredPosition().y, aboveY);
    EXPECT_EQ(above.GetComponent<CanvasGroup>()->Alpha(), 1);

    harness->AdvanceSeconds(0.35);
    EXPECT_FLOAT_EQ(level.GetRectTransform()->AnchoredPosition().y, levelY);
    EXPECT_EQ(level.GetComponent<CanvasGroup>()->Alpha(), 1);
}

// Typing is switched through the chat's flag, and a frame is stepped after each change because the
// board follows it from its per-frame update. The rest height is taken first, to show at the end
// that rebuilding and replaying leave the piece where it was.
TEST_F(LevelBuilderTest, TheBoardHidesWhileTheContactTypes) {
    StartAt(kCat);
    CanvasGroup* fader = builder->groups.at(0).Get();
    RectTransform* firstPiece = builder->animationTargets.at(0).Get();
    const float restY = firstPiece->AnchoredPosition().y;

    chat->EnemyTyping = true;
    harness->StepFrames(1);
    EXPECT_EQ(fader->Alpha(), 0);
    EXPECT_FALSE(fader->Interactable());
    // A board built meanwhile stays hidden.
    builder->BuildLevel(kCat);
    // Building starts a board's entrance, which must not make it visible while the contact is
    // still typing.
    harness->StepFrames(1);
    EXPECT_EQ(fader->Alpha(), 0);

    chat->EnemyTyping = false;
    harness->StepFrames(1);
    EXPECT_EQ(fader->Alpha(), 1);
    EXPECT_TRUE(fader->Interactable());
    // The start animation plays again.
    firstPiece = builder->animationTargets.at(0).Get();
    // One frame into the replay the piece is off its place, but nearer than the 200 units it can
    // start away.
    EXPECT_LT(firstPiece->AnchoredPosition().y, restY + 200);
    EXPECT_NE(firstPiece->AnchoredPosition().y, restY);
    Settle();
    EXPECT_FLOAT_EQ(firstPiece->AnchoredPosition().y, restY);
}

TEST_F(LevelBuilderTest, TheSceneDumpShowsTheFirstPuzzle) {
    StartAt(kCat);
    const nlohmann::ordered_json dump = DumpScene(harness->GetScene(), 540, 960);
    int cells = 0, hinted = 0, tiles = 0, tilesOnScreen = 0;
    // Compares whole type names, so looking for "Cell" does not also count a "WordCell".
    auto has = [](const nlohmann::ordered_json& node, const char* type) {
        for (const auto& c : node["components"]) {
            if (c == type) return true;
        }
        return false;
    };
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(const nlohmann::ordered_json&)> walk =
        [&](const nlohmann::ordered_json& node) {
            // An inactive node is not counted, but its children are still visited and judged by
            // their own flag.
            if (node["active"].get<bool>()) {
                if (has(node, "Cell")) {
                    ++cells;
                    // A hint is a direct child whose sprite name begins with "emoji:"; rfind from
                    // position 0 tests just that prefix.
                    for (const auto& child : node["children"]) {
                        if (child.contains("sprite") &&
                            child["sprite"].get<std::string>().rfind("emoji:", 0) == 0)
                            ++hinted;
                    }
                }
                if (has(node, "ControlableLetter")) {
                    ++tiles;
                    const auto& r = node["rect"];
                    // The rect is x, y, width, height. A tile counts only if it lies wholly inside
                    // the 540 by 960 picture, so one cut off at an edge fails the last check.
                    if (r[0].get<float>() >= 0 && r[1].get<float>() >= 0 &&
                        r[0].get<float>() + r[2].get<float>() <= 540 &&
                        r[1].get<float>() + r[3].get<float>() <= 960) {
                        ++tilesOnScreen;
                    }
                }
            }
            for (const auto& child : node["children"]) walk(child);
        };
    walk(dump);
    EXPECT_EQ(cells, 3);
    EXPECT_EQ(hinted, 3);
    EXPECT_EQ(tiles, 3);
    EXPECT_EQ(tilesOnScreen, 3);
}

TEST(ListExtensionsTest, ShuffleKeepsTheElementsAndLeavesTinyListsAlone) {
    std::vector<int> empty;
    ListExtensions::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{7};
    ListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});

    // Every element reaches every place over many shuffles.
    bool seen[4][4] = {};
    // Place i has seen value v once seen[i][v] is set, staying put included. If each value had an
    // even chance of one in four, a given pair would be missed in all 200 runs with a chance of
    // about 1e-25.
    for (int run = 0; run < 200; ++run) {
        std::vector<int> list{0, 1, 2, 3};
        ListExtensions::Shuffle(list);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        // The sorted copy proves that nothing was lost or doubled. It must hold before the next
        // line, which uses the values as array indexes.
        ASSERT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
        for (int i = 0; i < 4; ++i) seen[i][list[static_cast<std::size_t>(i)]] = true;
    }
    for (auto& place : seen) {
        for (bool s : place) EXPECT_TRUE(s);
    }
}

}  // namespace
