// The chain puzzle played with the pointer on the real board: pressing an
// emoji of the first column and dragging through the next columns links
// them with pooled lines; a right chain fills the reply, a wrong one is
// wiped half a second later.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/UILineRenderer.h"
#include "src/board/EmojiControllable.h"
#include "src/interaction/ChainCell.h"
#include "src/interaction/ChainController.h"
#include "tests/src/board/BoardScene.h"

using namespace BoardScenario;
using Engine::Harness;
using Engine::UILineRenderer;

namespace {

class ChainGestureTest : public BoardScene {
protected:
    ChainController& Chains() const {
        return *builder->Chain->GetGameObject().GetComponent<ChainController>();
    }

    // The emoji of column that is right (or the first wrong one).
    EmojiControllable& Emoji(int column, bool right) const {
        for (const ChainController::EmojiData& e : Chains().currentEmojies) {
            if (e.Column == column && e.Emoji->IsRight() == right) return *e.Emoji.Get();
        }
        ADD_FAILURE() << "no " << (right ? "right" : "wrong") << " emoji in column " << column;
        return *Chains().currentEmojies.front().Emoji.Get();
    }
    // Press on the first emoji, pass over the others, release on the last.
    void Gesture(const std::vector<EmojiControllable*>& path, bool release = true) {
        harness->PressAt(path.front()->GetGameObject());
        for (std::size_t i = 1; i < path.size(); ++i) {
            // Out and back in, past the drag threshold, like a finger.
            harness->MoveTo(Harness::CenterOf(path[i - 1]->GetGameObject()) + Engine::Vec2{0, 40});
            harness->MoveTo(path[i]->GetGameObject());
        }
        if (path.size() == 1)
            harness->MoveTo(Harness::CenterOf(path.front()->GetGameObject()) + Engine::Vec2{0, 40});
        if (release) harness->Release();
    }
    // The middle of the emoji at row (from the top) of column.
    Engine::Vec2 At(int column, int row) const {
        for (const ChainController::EmojiData& e : Chains().currentEmojies) {
            if (e.Column != column) continue;
            if (row-- == 0) return Harness::CenterOf(e.Emoji->GetGameObject());
        }
        ADD_FAILURE() << "no emoji " << column << ":" << row;
        return {};
    }
    // Line objects in the scene, active or not.
    int LineObjects() const {
        return static_cast<int>(
            builder->Chain->GetGameObject().GetComponentsInChildren<UILineRenderer>(true).size());
    }
    int ActiveLines() const {
        return static_cast<int>(
            builder->Chain->GetGameObject().GetComponentsInChildren<UILineRenderer>(false).size());
    }
    std::string ReplyText() const {
        return Harness::TextOf(builder->Reply()._textField->GetGameObject());
    }
    bool LabelBlack(int column) const {
        return Chains().cells.at(column)->label->GetColor() == Engine::Color::Black();
    }
};

TEST_F(ChainGestureTest, ARightChainFillsTheReplyWithTheLabelsWords) {
    StartAt(kChainLabels);  // "ice+cream cake": three reply words over three columns
    ASSERT_EQ(Chains().GetLastColumnId(), 2);
    Gesture({&Emoji(0, true), &Emoji(1, true), &Emoji(2, true)});
    harness->AdvanceSeconds(2);
    EXPECT_EQ(ReplyText(), "ice cream cake");
    EXPECT_TRUE(controller->SendEnabled());
}

TEST_F(ChainGestureTest, AChainFirstInItsMessageMovesLaterWordsPastItsOwn) {
    StartAt(kChainThenWord);  // "hot dog" as a chain, then "cat" in letters
    Gesture({&Emoji(0, true), &Emoji(1, true)});
    EXPECT_EQ(LevelBuilder::AdditionalWordsOffset, 1);
    EXPECT_EQ(LevelBuilder::curWord, 1);
    Settle();
    // Tapped in reading order, the tiles fill the cells left to right.
    for (char16_t letter : std::u16string(u"CAT")) Place(PoolTile(letter), Cell::GetEmpty());
    harness->AdvanceSeconds(2);
    EXPECT_EQ(ReplyText(), "hot dog cat");
}

TEST_F(ChainGestureTest, AWrongChainIsWipedHalfASecondLater) {
    StartAt(kChainLabels);
    Gesture({&Emoji(0, true), &Emoji(1, false), &Emoji(2, true)}, false);
    // Two links drawn, the one into the wrong emoji red; labels: right, wrong, wrong.
    ASSERT_EQ(Chains().lines.size(), 3u);
    EXPECT_EQ(Chains().lines[1]->GetColor(), Chains().WrongColorLine);
    EXPECT_TRUE(LabelBlack(0));
    EXPECT_FALSE(LabelBlack(1));
    harness->AdvanceSeconds(0.4);
    EXPECT_EQ(Chains().selected.size(), 3u);
    harness->AdvanceSeconds(0.2);
    EXPECT_TRUE(Chains().selected.empty());
    EXPECT_TRUE(Chains().lines.empty());
    EXPECT_EQ(ActiveLines(), 0);
    EXPECT_FALSE(LabelBlack(0));
    harness->Release();
    EXPECT_EQ(ReplyText().find("ice"), std::string::npos);
}

TEST_F(ChainGestureTest, OnlyTheNextColumnLinks) {
    StartAt(kChainLabels);
    EmojiControllable& start = Emoji(0, true);
    struct Case {
        const char* what;
        EmojiControllable* over;
    };
    const Case cases[] = {
        {"two columns ahead", &Emoji(2, true)},
        {"the same column", &Emoji(0, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Round the grid, above it, so that the finger crosses nothing else.
        const Engine::Vec2 from = Harness::CenterOf(start.GetGameObject());
        const Engine::Vec2 to = Harness::CenterOf(c.over->GetGameObject());
        const float above = Harness::WorldRect(builder->Chain->GetGameObject()).Max().y + 40;
        harness->PressAt(from);
        harness->MoveTo({from.x, above});
        harness->MoveTo({to.x, above});
        harness->MoveTo(to);
        EXPECT_EQ(Chains().selected.size(), 1u);
        EXPECT_EQ(Chains().lines.size(), 1u);  // the open end only
        harness->Release();
    }
    // Back over an earlier column after linking the next one.
    Gesture({&start, &Emoji(1, true), &Emoji(0, false)}, false);
    EXPECT_EQ(Chains().selected.size(), 2u);
    EXPECT_EQ(Chains().current->Column, 1);
    harness->Release();
}

TEST_F(ChainGestureTest, ReleasingKeepsTheLinksAndAPressOnTheChainsEndResumesIt) {
    StartAt(kChainLabels);
    Gesture({&Emoji(0, true), &Emoji(1, true)});
    EXPECT_EQ(Chains().lines.size(), 1u);  // the link; the open end is gone
    EXPECT_EQ(Chains().selected.size(), 2u);
    EXPECT_TRUE(LabelBlack(1));

    // A press ahead of the chain's end cancels nothing drawn and opens no line.
    Gesture({&Emoji(2, false)});
    EXPECT_FALSE(Chains().current.has_value());
    EXPECT_EQ(Chains().lines.size(), 1u);

    Gesture({&Emoji(1, true), &Emoji(2, true)});
    harness->AdvanceSeconds(2);
    EXPECT_EQ(ReplyText(), "ice cream cake");
}

TEST_F(ChainGestureTest, ALonePressLeavesNothingAndTheLastColumnNeverStarts) {
    StartAt(kChainLabels);
    Gesture({&Emoji(0, false)});
    EXPECT_TRUE(Chains().selected.empty());
    EXPECT_TRUE(Chains().lines.empty());
    EXPECT_EQ(ActiveLines(), 0);

    Gesture({&Emoji(2, true), &Emoji(1, true)});
    EXPECT_FALSE(Chains().current.has_value());
    EXPECT_TRUE(Chains().selected.empty());
    EXPECT_EQ(ActiveLines(), 0);
}

TEST_F(ChainGestureTest, TheOpenEndFollowsTheFingerUnderTheEmojis) {
    StartAt(kChainLabels);
    EmojiControllable& start = Emoji(0, true);
    harness->PressAt(start.GetGameObject());
    const Engine::Vec2 finger = Harness::CenterOf(start.GetGameObject()) + Engine::Vec2{30, -60};
    harness->MoveTo(finger);
    UILineRenderer& open = *Chains().lines.back().Get();
    ASSERT_EQ(open.PointCount(), 2);
    const Engine::Vec3 emoji = start.GetTransform().LocalPosition();
    EXPECT_EQ(open.Points()[0], Engine::Vec2(emoji.x, emoji.y));
    // The finger's point, in the chain node's space, is where the pointer is.
    const Engine::Vec2 moved = open.Points()[1] - open.Points()[0];
    const float scale = builder->Chain->GetGameObject().GetTransform().LossyScale().x;
    EXPECT_NEAR(moved.x * scale, 30, 1.5f);
    EXPECT_NEAR(moved.y * scale, -60, 1.5f);
    EXPECT_EQ(open.GetTransform().GetSiblingIndex(), 0);  // drawn first, under the emojis
    harness->Release();
}

TEST_F(ChainGestureTest, LongGesturesReuseTheLinesOfThePool) {
    StartAt(kChainLabels);
    Gesture({&Emoji(0, true), &Emoji(1, true)});
    const int made = Chains().linePool->Capacity();
    EXPECT_EQ(made, 2);
    for (int i = 0; i < 20; ++i) {
        Gesture({&Emoji(1, true)});                         // resume, lift
        Gesture({&Emoji(0, i % 2 == 0), &Emoji(1, true)});  // start over, link, lift
    }
    EXPECT_EQ(Chains().linePool->Capacity(), made);
    EXPECT_EQ(LineObjects(), made);
}

// kChainLabels keeps its order: the right emojis make the top row.
TEST_F(ChainGestureTest, AStraightStrokePicksUpEveryEmojiItCrossesInOneMove) {
    StartAt(kChainLabels);
    // One frame from the first column to the last along the top row.
    harness->PressAt(At(0, 0));
    harness->MoveTo(At(2, 0));
    EXPECT_EQ(Chains().selected.size(), 3u);
    harness->Release();
    harness->AdvanceSeconds(2);
    EXPECT_EQ(ReplyText(), "ice cream cake");
}

// A diagonal through the middle of the grid links the neighbour it crosses,
// in red, and the chain is wiped.
TEST_F(ChainGestureTest, ADiagonalLinksTheNeighbourItCrossesAndIsWiped) {
    StartAt(kChainLabels);
    harness->PressAt(At(0, 0));
    harness->MoveTo(At(2, 2));
    ASSERT_EQ(Chains().selected.size(), 3u);
    EXPECT_EQ(Chains().selected[1].Emoji.Get(), &Emoji(1, false));
    EXPECT_FALSE(Chains().selected[1].Emoji->IsRight());
    ASSERT_GE(Chains().lines.size(), 2u);
    EXPECT_EQ(Chains().lines[0]->GetColor(), Chains().WrongColorLine);
    harness->Release();
    harness->AdvanceSeconds(0.6);
    EXPECT_TRUE(Chains().selected.empty());
}

TEST_F(ChainGestureTest, AnEmojiLinksOnlyWhenTheFingerReachesItsInnerCircle) {
    struct Case {
        const char* what;
        Engine::Vec2 at;  // from the next emoji's middle, in its sizes
        bool links;
    };
    const Case cases[] = {
        {"its corner", {-0.42f, 0.42f}, false},          {"its edge", {-0.4f, 0}, false},
        {"just outside the circle", {-0.33f, 0}, false}, {"inside the circle", {-0.25f, 0}, true},
        {"inside, from above", {0, 0.25f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartAt(kChainLabels);
        EmojiControllable& next = Emoji(1, true);
        const Engine::Rect r = Harness::WorldRect(next.GetGameObject());
        const float side = std::min(r.width, r.height);
        harness->PressAt(Emoji(0, true).GetGameObject());
        harness->MoveTo(r.Center() + c.at * side);
        EXPECT_EQ(Chains().selected.size(), c.links ? 2u : 1u);
        harness->Release();
    }
}

TEST_F(ChainGestureTest, TheLinkRunsFromMiddleToMiddle) {
    StartAt(kChainLabels);
    Gesture({&Emoji(0, true), &Emoji(1, true)}, false);
    ASSERT_GE(Chains().lines.size(), 1u);
    const UILineRenderer& link = *Chains().lines.front().Get();
    const Engine::Transform& space = builder->Chain->GetTransform();
    auto world = [&space](Engine::Vec2 p) { return space.TransformPoint({p.x, p.y, 0}).XY(); };
    for (int i = 0; i < 2; ++i) {
        const Engine::Vec2 end = world(link.Points()[static_cast<std::size_t>(i)]);
        const Engine::Vec2 middle = Harness::CenterOf(Emoji(i, true).GetGameObject());
        EXPECT_NEAR(end.x, middle.x, 0.5f) << i;
        EXPECT_NEAR(end.y, middle.y, 0.5f) << i;
    }
    harness->Release();
}

}  // namespace

// A wrong chain's wipe is due 0.5 s after it; a chain started meanwhile is
// the player's new try, which the old wipe must not take away.
TEST_F(ChainGestureTest, ANewChainStartedBeforeTheWipeIsKeptAndSolves) {
    StartAt(kChainLabels);
    Gesture({&Emoji(0, true), &Emoji(1, false), &Emoji(2, true)});
    harness->AdvanceSeconds(0.2);
    Gesture({&Emoji(0, true), &Emoji(1, true)}, false);
    harness->AdvanceSeconds(0.5);  // past the old wipe's time
    EXPECT_EQ(Chains().selected.size(), 2u);
    EXPECT_TRUE(LabelBlack(1));
    harness->MoveTo(Harness::CenterOf(Emoji(1, true).GetGameObject()) + Engine::Vec2{0, 40});
    harness->MoveTo(Emoji(2, true).GetGameObject());
    harness->Release();
    harness->AdvanceSeconds(2);
    EXPECT_EQ(ReplyText(), "ice cream cake");
}

// A press that links nothing, let go with or without a drag, leaves its
// column label as it was before.
TEST_F(ChainGestureTest, ALonePressPutsItsLabelBackToGrey) {
    StartAt(kChainLabels);
    const Engine::Color grey = Chains().cells.at(0)->label->GetColor();
    struct Case {
        const char* what;
        bool drag;
    };
    for (const Case c : {Case{"tap", false}, Case{"drag off", true}}) {
        SCOPED_TRACE(c.what);
        if (c.drag) {
            Gesture({&Emoji(0, true)});
        } else {
            harness->Tap(Emoji(0, true).GetGameObject());
        }
        EXPECT_TRUE(Chains().selected.empty());
        EXPECT_EQ(Chains().cells.at(0)->label->GetColor(), grey);
    }
}
