// The shipped game's first message played as a player would, headless on the
// real scene with the real fonts: the hint closed with a tap, tiles dragged
// and tapped into their cells, the reply sent, the progress saved.
//
// With WORDCHAT_SHOTS=DIR it also writes what the player sees at each step
// (mid-drag, solved, ready to send) as PNGs into DIR.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "src/app/GameScene.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/game/GameManager.h"
#include "src/game/LevelController.h"
#include "src/interaction/DragAndDrop.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "tests/src/app/GameSceneTest.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;

namespace {

class FirstPuzzleTest : public GameSceneTest {
protected:
    void SetUp() override {
        Open("assets/content", "first", Look::Real);
        game = App::BuildGameScene(content);
        SetScreenSize(*game.scene, kWidth, kHeight);
        GameSceneTest::Start(2);
    }

    // The board's live cells in reading order, and the tiles still in the pool.
    std::vector<Cell*> Cells() const {
        std::vector<Cell*> out;
        for (Cell* c : game.scene->FindObjectsOfType<Cell>()) out.push_back(c);
        return out;
    }
    ControlableLetter* PoolTile(char16_t letter) const {
        for (ControlableLetter* t : game.scene->FindObjectsOfType<ControlableLetter>()) {
            if (!t->Cell && t->CorrespondingLetter() == letter) return t;
        }
        ADD_FAILURE() << "no pool tile " << static_cast<char>(letter);
        return nullptr;
    }
    void Shot(const char* name) {
        const char* shots = std::getenv("WORDCHAT_SHOTS");
        if (!shots) return;
        std::string error;
        const std::string path = std::string(shots) + "/" + name + ".png";
        EXPECT_TRUE(RenderToPng(*game.scene, kWidth, kHeight, path, error)) << error;
    }
    std::string Reply() const {
        return Harness::TextOf(LevelBuilder::Instance()->Reply()._textField->GetGameObject());
    }
    int SavedLevel() const {
        Prefs reread((dir / "prefs.json").string());
        const auto record = nlohmann::json::parse(reread.GetString("PlayerData"));
        return record.at("level").get<int>();
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    LogCapture quiet;
};

TEST_F(FirstPuzzleTest, DragAndTapTheTilesInThenSendTheReply) {
    harness->AdvanceSeconds(1.6);
    ASSERT_TRUE(game.scene->Find("Canvas/Tutorial")->ActiveSelf());
    harness->Tap(Vec2(5, 5));
    harness->AdvanceSeconds(0.3);

    // "yes": the first letter dragged (looked at halfway), the second
    // tapped, the last dragged.
    std::vector<Cell*> cells = Cells();
    ASSERT_EQ(cells.size(), 3u);
    ControlableLetter* first = PoolTile(cells[0]->_correctLetter);
    const Vec2 from = Harness::CenterOf(first->GetGameObject());
    const Vec2 to = Harness::CenterOf(cells[0]->_letterHolder->GetGameObject());
    harness->PressAt(from);
    for (int i = 1; i <= 6; ++i) harness->MoveTo(Lerp(from, to, static_cast<float>(i) / 10));
    harness->AdvanceSeconds(0.2);
    Shot("first-mid-drag");
    harness->MoveTo(to);
    harness->Release();
    EXPECT_EQ(cells[0]->HoldedLetter(), first);
    harness->Tap(PoolTile(cells[1]->_correctLetter)->GetGameObject());
    harness->AdvanceSeconds(0.2);
    EXPECT_TRUE(cells[1]->IsHoldingRight);
    harness->StepFrames(1);
    harness->Drag(PoolTile(cells[2]->_correctLetter)->GetGameObject(),
                  cells[2]->_letterHolder->GetGameObject());
    harness->AdvanceSeconds(0.4);  // typed in
    EXPECT_EQ(Reply().substr(0, 3), "Yes");
    Shot("first-solved");

    // "please" (its P is given), by taps alone: each fills the first empty cell.
    harness->AdvanceSeconds(0.8);
    cells = Cells();
    ASSERT_EQ(cells.size(), 6u);
    for (Cell* cell : cells) {
        if (cell->isHolding()) continue;
        harness->Tap(PoolTile(cell->_correctLetter)->GetGameObject());
        harness->AdvanceSeconds(0.2);
        EXPECT_TRUE(cell->IsHoldingRight);
    }
    harness->AdvanceSeconds(0.8);
    EXPECT_EQ(Reply(), "Yes, please!");
    ASSERT_TRUE(LevelController::Instance()->SendEnabled());
    Shot("first-ready-to-send");

    EXPECT_EQ(SavedLevel(), 0);
    harness->Tap(LevelController::Instance()->_sentButton->GetGameObject());
    harness->StepFrames(1);
    EXPECT_EQ(SavedLevel(), 1);
    harness->AdvanceSeconds(3);
    Shot("first-next-message");
}

}  // namespace
