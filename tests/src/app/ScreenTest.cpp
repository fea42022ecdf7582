// The shipped game on screens of any shape, from the keyboard, and at rest:
// the layout keeps the phone's shape (nothing overlaps at any window size),
// taps land in the letterboxed game, the keys play the board through the
// real input path, and a settled scene asks for no frames.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/SceneDump.h"
#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILineRenderer.h"
#include "src/app/GameScene.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/EmojiControllable.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/content/LevelsData.h"
#include "src/effects/TweenAppendSequence.h"
#include "src/game/GameManager.h"
#include "src/game/LevelController.h"
#include "src/interaction/ChainController.h"
#include "src/interaction/ClckAnimHandler.h"
#include "src/interaction/DragAndDrop.h"
#include "src/interaction/KeyboardFocus.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "tests/src/app/GameSceneTest.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;

namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;  // pixels, y down
    bool Overlaps(const Box& o) const {
        constexpr float e = 0.01f;
        return x + e < o.x + o.w && o.x + e < x + w && y + e < o.y + o.h && o.y + e < y + h;
    }
    bool Inside(const Box& o) const {
        constexpr float e = 0.01f;
        return x + e >= o.x && y + e >= o.y && x + w <= o.x + o.w + e && y + h <= o.y + o.h + e;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "[" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "]";
}

// Rects of the first active node of each name, from the scene dump.
void Collect(const nlohmann::ordered_json& node, std::map<std::string, Box>& out) {
    const std::string name = node.at("name");
    if (node.value("active", true) && !out.count(name)) {
        const auto& r = node.at("rect");
        out[name] = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    }
    if (node.contains("children"))
        for (const auto& child : node.at("children")) Collect(child, out);
}

class ScreenTest : public GameSceneTest {
protected:
    void SetUp() override {
        Open("assets/content", "screen", Look::Real);
        game = App::BuildGameScene(content);
    }
    void Start(int width, int height) {
        SetScreenSize(*game.scene, width, height);
        GameSceneTest::Start(2);
    }
    // Up to the first board with its hint card closed.
    void ToFirstBoard() {
        if (!game.scene->Find("Canvas/Tutorial")->ActiveSelf()) harness->AdvanceSeconds(1.6);
        ASSERT_TRUE(game.scene->Find("Canvas/Tutorial")->ActiveSelf());
        harness->TapKey(Key::Escape);
        harness->AdvanceSeconds(0.5);
        ASSERT_FALSE(game.scene->Find("Canvas/Tutorial")->ActiveSelf());
    }
    std::vector<ControlableLetter*> PoolTiles() const {
        std::vector<ControlableLetter*> out;
        for (ControlableLetter* t : game.scene->FindObjectsOfType<ControlableLetter>())
            if (!t->Cell) out.push_back(t);
        return out;
    }
    ControlableLetter* PoolTile(char16_t letter) const {
        for (ControlableLetter* t : PoolTiles())
            if (t->CorrespondingLetter() == letter) return t;
        return nullptr;
    }
    std::vector<Cell*> Cells() const { return game.scene->FindObjectsOfType<Cell>(); }
    // With WORDCHAT_SHOTS=DIR: what the player sees now, as DIR/NAME-WxH.png.
    void Shot(const std::string& name, int width, int height) {
        const char* shots = std::getenv("WORDCHAT_SHOTS");
        if (!shots) return;
        std::string error;
        const std::string path = std::string(shots) + "/" + name + "-" + std::to_string(width) +
                                 "x" + std::to_string(height) + ".png";
        EXPECT_TRUE(RenderToPng(*game.scene, width, height, path, error)) << error;
    }
    App::KeyboardFocus& Keys() const { return *game.scene->FindObjectOfType<App::KeyboardFocus>(); }
    int SavedLevel() const {
        Prefs reread((dir / "prefs.json").string());
        return nlohmann::json::parse(reread.GetString("PlayerData")).at("level").get<int>();
    }

    LogCapture quiet;
};

TEST_F(ScreenTest, AnyWindowShowsThePhoneShapedGameCentredWithNothingOverlapping) {
    struct Case {
        int width, height;
    };
    for (const Case c :
         {Case{1200, 400}, Case{360, 640}, Case{800, 700}, Case{1080, 1920}, Case{540, 1200}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        TearDown();
        SetUp();
        Start(c.width, c.height);
        harness->AdvanceSeconds(2);
        std::map<std::string, Box> rects;
        Collect(DumpScene(*game.scene, c.width, c.height), rects);

        // The game: 9:16, as large as fits, centred; the backdrop fills the rest.
        const Box screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
        const Box canvas = rects.at("Canvas");
        EXPECT_NEAR(canvas.w / canvas.h, 9.0f / 16.0f, 0.002f) << canvas;
        EXPECT_TRUE(std::abs(canvas.w - screen.w) < 0.5f || std::abs(canvas.h - screen.h) < 0.5f)
            << canvas;
        EXPECT_NEAR(canvas.x * 2 + canvas.w, screen.w, 0.5f);
        EXPECT_NEAR(canvas.y * 2 + canvas.h, screen.h, 0.5f);
        EXPECT_NEAR(rects.at("Backdrop").w, screen.w, 0.5f);

        const char* parts[] = {"Header", "Chat", "ReplyBar", "Rows", "AnswerPool", "Skip", "Send"};
        for (const char* part : parts) {
            ASSERT_TRUE(rects.count(part)) << part;
            EXPECT_TRUE(rects[part].Inside(canvas))
                << part << " " << rects[part] << " outside " << canvas;
            EXPECT_GT(rects[part].h, 0) << part;
        }
        for (std::size_t i = 0; i < 5; ++i) {
            for (std::size_t j = i + 1; j < 5; ++j)
                EXPECT_FALSE(rects[parts[i]].Overlaps(rects[parts[j]]))
                    << parts[i] << " " << rects[parts[i]] << " overlaps " << parts[j] << " "
                    << rects[parts[j]];
        }
        EXPECT_TRUE(rects["Skip"].Inside(rects["Header"]));
        EXPECT_FALSE(rects["Send"].Overlaps(rects["Skip"]));
    }
}

TEST_F(ScreenTest, TapsLandOnTheLetterboxedBoard) {
    Start(1200, 400);
    harness->AdvanceSeconds(1.6);
    ASSERT_TRUE(game.scene->Find("Canvas/Tutorial")->ActiveSelf());
    harness->Tap(Vec2(600, 200));
    harness->AdvanceSeconds(0.5);
    const std::vector<Cell*> cells = Cells();
    ASSERT_FALSE(cells.empty());
    ControlableLetter* tile = PoolTile(cells[0]->_correctLetter);
    ASSERT_NE(tile, nullptr);
    const Vec2 at = Harness::CenterOf(tile->GetGameObject());
    EXPECT_GT(at.x, 487) << "the tile is in the pillarboxed game, not at the window's left";
    harness->Tap(at);
    harness->AdvanceSeconds(0.3);
    EXPECT_EQ(cells[0]->HoldedLetter(), tile);
    // A tap on the band beside the game reaches nothing.
    ControlableLetter* next = PoolTiles().front();
    harness->Tap(Vec2(100, at.y));
    harness->AdvanceSeconds(0.3);
    EXPECT_EQ(next->Cell.Get(), nullptr);
}

TEST_F(ScreenTest, TheKeyboardPlaysTheFirstMessageThroughTheInputPath) {
    Start(540, 960);
    ToFirstBoard();
    std::vector<ControlableLetter*> pool = PoolTiles();
    ASSERT_GE(pool.size(), 3u);
    EXPECT_EQ(Keys().Focused(), &pool[0]->GetGameObject())
        << "the focus starts on the pool's first tile";
    GameObject* ring = game.scene->Find("Canvas/FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->ActiveInHierarchy()) << "no ring before a key is used";

    // Arrows and Tab move along the tray; Left at the first tile stays.
    harness->TapKey(Key::Left);
    EXPECT_EQ(Keys().Focused(), &pool[0]->GetGameObject());
    EXPECT_TRUE(ring->ActiveInHierarchy());
    EXPECT_TRUE(Harness::WorldRect(*ring).Contains(Harness::CenterOf(pool[0]->GetGameObject())));
    harness->TapKey(Key::Right);
    EXPECT_EQ(Keys().Focused(), &pool[1]->GetGameObject());
    harness->TapKey(Key::Tab);
    EXPECT_EQ(Keys().Focused(), &pool[2]->GetGameObject());
    harness->TapKey(Key::Left);
    EXPECT_EQ(Keys().Focused(), &pool[1]->GetGameObject());

    // Space places the focused tile in the first empty cell, as a tap; the
    // focus goes to the first tile left. Backspace takes it back.
    ControlableLetter* placed = pool[1];
    harness->TapKey(Key::Space);
    harness->AdvanceSeconds(0.3);
    ASSERT_NE(placed->Cell.Get(), nullptr);
    EXPECT_EQ(Cells()[0]->HoldedLetter(), placed);
    EXPECT_EQ(Keys().Focused(), &pool[0]->GetGameObject());
    harness->TapKey(Key::Backspace);
    harness->AdvanceSeconds(0.3);
    EXPECT_EQ(placed->Cell.Get(), nullptr);

    // Every board of the message by keys alone: focus the right tile, Space.
    for (int guard = 0; guard < 40 && !LevelController::Instance()->SendEnabled(); ++guard) {
        Cell* empty = Cell::GetEmpty();
        if (!empty) {
            harness->AdvanceSeconds(0.5);
            continue;
        }
        ControlableLetter* wanted = PoolTile(empty->_correctLetter);
        ASSERT_NE(wanted, nullptr);
        for (int step = 0; step < 12 && Keys().Focused() != &wanted->GetGameObject(); ++step)
            harness->TapKey(Key::Tab);
        ASSERT_EQ(Keys().Focused(), &wanted->GetGameObject());
        harness->TapKey(Key::Space);
        harness->AdvanceSeconds(0.3);
        EXPECT_EQ(wanted->Cell.Get(), empty);
    }
    harness->AdvanceSeconds(1);
    ASSERT_TRUE(LevelController::Instance()->SendEnabled());
    EXPECT_EQ(SavedLevel(), 0);
    harness->TapKey(Key::Enter);
    harness->StepFrames(1);
    EXPECT_EQ(SavedLevel(), 1);
}

TEST_F(ScreenTest, ASettledSceneAsksForNoFramesAndAMovingOneDoes) {
    Start(540, 960);
    // The first message types in and its board animates in: frames wanted.
    harness->AdvanceSeconds(0.5);
    EXPECT_LT(game.scene->SecondsUntilWake(), 1.0);
    // The tutorial card's demo loops while the card is up, long after the
    // rest has settled.
    harness->AdvanceSeconds(1.1);
    ASSERT_TRUE(game.scene->Find("Canvas/Tutorial")->ActiveSelf());
    harness->AdvanceSeconds(4);
    EXPECT_EQ(game.scene->SecondsUntilWake(), 0);
    ToFirstBoard();
    harness->AdvanceSeconds(3);
    EXPECT_TRUE(std::isinf(game.scene->SecondsUntilWake())) << game.scene->SecondsUntilWake();

    // A tap animates the tile: frames until it has settled again.
    harness->TapKey(Key::Space);
    EXPECT_EQ(game.scene->SecondsUntilWake(), 0);
    harness->AdvanceSeconds(3);
    EXPECT_TRUE(std::isinf(game.scene->SecondsUntilWake())) << game.scene->SecondsUntilWake();
}

TEST_F(ScreenTest, TheFocusRingShowsAfterAKeyHugsItsItemOnScreenAndGoesWithThePointer) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TearDown();
        SetUp();
        Start(w, h);
        ToFirstBoard();  // Escape closes the card: the ring is for the board's keys
        GameObject& ring = Node("Canvas/FocusRing");
        EXPECT_FALSE(ring.ActiveInHierarchy());
        // The tiles' rounded shape: one sliced ring picture.
        const Image* picture = ring.GetComponent<Image>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetSprite(), AssetStore::Shared().GetSprite("image:images/ring.png"));

        const Rect screen = Harness::WorldRect(Node("Canvas"));
        const std::size_t tiles = PoolTiles().size();
        for (std::size_t i = 0; i < tiles; ++i) {
            harness->TapKey(Key::Tab);
            ASSERT_TRUE(ring.ActiveInHierarchy());
            const Rect around = Harness::WorldRect(ring);
            const Rect item = Harness::WorldRect(*Keys().Focused());
            EXPECT_EQ(around.Intersect(screen), around) << "inside the screen";
            EXPECT_TRUE(around.Contains(item.Center()));
            EXPECT_GT(around.width, item.width);
            EXPECT_LT(around.width, item.width * 1.4f);
        }
        Shot("focus-ring", w, h);
        // A press of the pointer (here on the empty chat) sends it away; the
        // next key brings it back.
        harness->Tap(Harness::CenterOf(Node("Canvas/Gameplay/Chat")));
        harness->StepFrames(1);
        EXPECT_FALSE(ring.ActiveInHierarchy());
        harness->TapKey(Key::Right);
        EXPECT_TRUE(ring.ActiveInHierarchy());
    }
}

// A wrong full row: the wrong tiles shake, the cue shows, and the same
// puzzle comes back with the hints it had (the shipped alphabet has several
// per letter, so a new pick would change some).
TEST_F(ScreenTest, AWrongRowShakesShowsItsCueAndComesBackWithItsHints) {
    Start(540, 960);
    ToFirstBoard();
    auto hints = [this] {
        std::vector<const Sprite*> out;
        for (Cell* cell : Cells()) out.push_back(cell->_emojiHolder->GetSprite());
        return out;
    };
    const std::vector<const Sprite*> first = hints();
    ASSERT_EQ(first.size(), 3u);  // "yes"
    GameObject& cue = Node("Canvas/Gameplay/BoardArea/Board/WrongCue");
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Y E S tapped in as S E Y: two wrong tiles, which shake once the
        // last one is in.
        for (char16_t letter : {u'S', u'E', u'Y'}) {
            ControlableLetter* tile = PoolTile(letter);
            ASSERT_NE(tile, nullptr);
            harness->Tap(tile->GetGameObject());
            harness->AdvanceSeconds(letter == u'Y' ? ClckAnimHandler::_waitTime : 0.2);
        }
        const std::vector<Cell*> cells = Cells();
        std::vector<float> low(cells.size(), 1e9f), high(cells.size(), -1e9f);
        for (int frame = 0; frame < 12; ++frame) {
            harness->StepFrames(1);
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const float x =
                    cells[i]->HoldedLetter()->_animator->GetRectTransform()->AnchoredPosition().x;
                low[i] = std::min(low[i], x);
                high[i] = std::max(high[i], x);
            }
        }
        int shaking = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) shaking += high[i] - low[i] > 1 ? 1 : 0;
        EXPECT_EQ(shaking, 2);
        EXPECT_FALSE(cue.ActiveSelf());
        harness->AdvanceSeconds(
            LevelController::kWrongShakeSeconds);  // past it, with the frames above
        EXPECT_TRUE(cue.ActiveSelf());
        if (round == 0) Shot("wrong-cue", 540, 960);
        harness->AdvanceSeconds(LevelController::kWrongCueSeconds + 0.5);
        EXPECT_FALSE(cue.ActiveSelf());
        EXPECT_EQ(PoolTiles().size(), 3u) << "built again";
        EXPECT_EQ(hints(), first);
    }
}

// The real board at the phone's sizes: a tile carried half off the first
// cell marks it, rides above the finger, and lands there.
TEST_F(ScreenTest, ACarriedTileMarksTheCellItWillLandInAndLandsThere) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TearDown();
        SetUp();
        Start(w, h);
        ToFirstBoard();
        Cell* first = Cells().front();
        ControlableLetter* tile = PoolTile(u'Y');
        ASSERT_NE(tile, nullptr);
        const Rect slot = Harness::WorldRect(first->_letterHolder->GetGameObject());
        const Vec2 from = Harness::CenterOf(tile->GetGameObject());
        harness->PressAt(from);
        harness->MoveTo(from + Vec2(0, 30));
        // The finger below the slot, the tile's middle just off its edge.
        const Vec2 finger{slot.Center().x + slot.width * 0.3f, slot.y - slot.height * 0.6f};
        harness->MoveTo(finger);
        harness->AdvanceSeconds(0.2);
        const Vec2 carried = Harness::CenterOf(tile->GetGameObject());
        EXPECT_GT(carried.y, finger.y + 5) << "above the finger";
        EXPECT_FALSE(slot.Contains(carried));
        EXPECT_TRUE(first->_dropHighlight->ActiveSelf());
        Shot("drag-landing", w, h);
        harness->Release();
        harness->AdvanceSeconds(0.3);
        EXPECT_EQ(tile->Cell.Get(), first);
        EXPECT_FALSE(first->_dropHighlight->ActiveSelf());
    }
}

// A shipped chain board at the phone's sizes: one quick straight stroke
// picks up the emoji it crosses, and every link runs from middle to middle.
TEST_F(ScreenTest, AStrokeOnAShippedChainLinksFromMiddleToMiddle) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        TearDown();
        SetUp();
        // In the middle of coach's conversation: "stretch run kick".
        prefs->SetString("PlayerData", "{\"level\":3,\"curLevels\":{\"instanceID\":" +
                                           std::to_string(InstanceIdFor("conversations/coach")) +
                                           "},\"curCategoryInSequence\":7,\"levelToShow\":7}");
        // Read again, and the scene built anew over it.
        game.scene.reset();
        PlayerStatistics::Reset();
        PlayerStatistics::SetUp(prefs.get(),
                                [this](int id) { return content.FindLevelsByInstanceID(id); });
        game = App::BuildGameScene(content);
        Start(w, h);
        harness->AdvanceSeconds(2);
        ChainController* chain = ChainController::Instance();
        ASSERT_NE(chain, nullptr);
        auto right = [chain](int column) -> GameObject& {
            for (const ChainController::EmojiData& e : chain->currentEmojies)
                if (e.Column == column && e.Emoji->IsRight()) return e.Emoji->GetGameObject();
            ADD_FAILURE() << "no right emoji in column " << column;
            return chain->currentEmojies.front().Emoji->GetGameObject();
        };
        ASSERT_EQ(chain->GetLastColumnId(), 2);
        harness->PressAt(right(0));
        harness->MoveTo(right(1));
        ASSERT_EQ(chain->selected.size(), 2u);
        Shot("chain-stroke", w, h);
        const UILineRenderer& link = *chain->lines.front().Get();
        const Transform& space = chain->GetTransform();
        for (int i = 0; i < 2; ++i) {
            const Vec2 p = link.Points()[static_cast<std::size_t>(i)];
            const Vec2 end = space.TransformPoint({p.x, p.y, 0}).XY();
            const Vec2 middle = Harness::CenterOf(right(i));
            EXPECT_NEAR(end.x, middle.x, 0.5f) << i;
            EXPECT_NEAR(end.y, middle.y, 0.5f) << i;
        }
        harness->MoveTo(right(2));
        harness->Release();
        harness->AdvanceSeconds(2);
        EXPECT_TRUE(LevelController::Instance()->SendEnabled());
    }
}

}  // namespace
