// The chain puzzle from the keyboard, on the real board: Space on an emoji
// of the first column starts the chain, Space on one of the next column
// links it, the ring moving on a column each time; Backspace starts over
// and brings the ring back to the first column. Also where the ring is
// drawn for an item at the screen's edge.
#include <gtest/gtest.h>

#include <string>

#include "src/board/EmojiControllable.h"
#include "src/interaction/ChainController.h"
#include "src/interaction/KeyboardFocus.h"
#include "tests/src/board/BoardScene.h"

using namespace BoardScenario;
using Engine::Harness;
using Engine::Key;

namespace {

class KeyboardChainTest : public BoardScene {
protected:
    void SetUp() override {
        BoardScene::SetUp();
        Engine::GameObject* game = harness->GetScene().Find("Game");
        ASSERT_NE(game, nullptr);
        keys = game->AddComponent<App::KeyboardFocus>();
    }
    ChainController& Chains() const {
        return *builder->Chain->GetGameObject().GetComponent<ChainController>();
    }
    Engine::GameObject* Emoji(int column, bool right) const {
        for (const ChainController::EmojiData& e : Chains().currentEmojies)
            if (e.Column == column && e.Emoji->IsRight() == right) return &e.Emoji->GetGameObject();
        return nullptr;
    }
    int ColumnOf(const Engine::GameObject* object) const {
        for (const ChainController::EmojiData& e : Chains().currentEmojies)
            if (&e.Emoji->GetGameObject() == object) return e.Column;
        return -1;
    }
    // Tab to the emoji, then Space.
    void Pick(Engine::GameObject* emoji) {
        ASSERT_NE(emoji, nullptr);
        for (int i = 0; i < 20 && keys->Focused() != emoji; ++i) harness->TapKey(Key::Tab);
        ASSERT_EQ(keys->Focused(), emoji);
        harness->TapKey(Key::Space);
    }
    std::string ReplyText() const {
        return Harness::TextOf(builder->Reply()._textField->GetGameObject());
    }

    App::KeyboardFocus* keys = nullptr;
};

TEST_F(KeyboardChainTest, SpaceLinksOneEmojiPerColumnAndARightChainFillsTheReply) {
    StartAt(kChainLabels);  // "ice+cream cake" over three columns
    harness->StepFrames(2);
    ASSERT_NE(keys->Focused(), nullptr);
    EXPECT_EQ(ColumnOf(keys->Focused()), 0) << "the ring starts on the first column";
    Pick(Emoji(0, true));
    EXPECT_EQ(Chains().selected.size(), 1u);
    EXPECT_EQ(ColumnOf(keys->Focused()), 1) << "the ring goes on to the next column";
    // An emoji two columns on does not link.
    Engine::GameObject* far = Emoji(2, true);
    for (int i = 0; i < 20 && keys->Focused() != far; ++i) harness->TapKey(Key::Tab);
    harness->TapKey(Key::Space);
    EXPECT_EQ(Chains().selected.size(), 1u);
    Pick(Emoji(1, true));
    Pick(Emoji(2, true));
    harness->AdvanceSeconds(2);
    EXPECT_EQ(ReplyText(), "ice cream cake");
    EXPECT_TRUE(controller->SendEnabled());
}

TEST_F(KeyboardChainTest, BackspaceStartsTheChainOver) {
    StartAt(kChainLabels);
    harness->StepFrames(2);
    Pick(Emoji(0, true));
    Pick(Emoji(1, true));
    ASSERT_EQ(Chains().selected.size(), 2u);
    ASSERT_EQ(ColumnOf(keys->Focused()), 2);
    harness->TapKey(Key::Backspace);
    EXPECT_TRUE(Chains().selected.empty());
    EXPECT_FALSE(Chains().current.has_value());
    // The ring goes back to the column that can be linked now, on its emoji
    // nearest to where it was (the top row).
    EXPECT_EQ(keys->Focused(), Emoji(0, true));
    Pick(Emoji(0, true));
    EXPECT_EQ(Chains().selected.size(), 1u);
}

// The ring hugs its item but never reaches past the screen: a tile at the
// very edge gets a ring clipped to it there.
TEST_F(KeyboardChainTest, TheRingStaysOnTheScreenForAnItemAtItsEdge) {
    Engine::GameObject& canvas = *harness->GetScene().Find("Canvas");
    Engine::GameObject& ringNode = harness->GetScene().CreateObject("FocusRing", &canvas);
    ringNode.GetRectTransform()->Place({0.5f, 0.5f}, {100, 100});
    keys->ring = ringNode.GetRectTransform();
    StartAt(kCat);
    harness->TapKey(Key::Tab);
    ASSERT_NE(keys->Focused(), nullptr);
    // Out of the tray, flush with the screen's bottom left corner.
    Engine::RectTransform& tile = *keys->Focused()->GetRectTransform();
    tile.SetParent(&canvas.GetTransform(), false);
    tile.SetAnchors({0, 0}, {0, 0});
    tile.SetPivot({0, 0});
    tile.SetAnchoredPosition({0, 0});
    harness->StepFrames(1);
    ASSERT_TRUE(ringNode.ActiveSelf());
    const Engine::Rect screen = Harness::WorldRect(canvas);
    const Engine::Rect ring = Harness::WorldRect(ringNode);
    const Engine::Rect item = Harness::WorldRect(tile.GetGameObject());
    EXPECT_NEAR(ring.x, screen.x, 0.5f);
    EXPECT_NEAR(ring.y, screen.y, 0.5f);
    EXPECT_GT(ring.x + ring.width, item.x + item.width) << "still around it on the inner sides";
    EXPECT_GT(ring.y + ring.height, item.y + item.height);
}

}  // namespace
