#pragma once
// The real board in a small game scene, for the scenario tests: a canvas
// with the authored board area (BuildBoardArea), the game manager, builder,
// level controller and chat, over the content of tests/data/content_board.
// Its "cases" conversation holds one board case per message.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/app/BoardPrefabs.h"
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
#include "tests/src/messenger/ChatProbe.h"

namespace BoardScenario {

using TAVU::PlayerStats::PlayerStatistics;

// Case numbers: message indexes of conversations/cases.
enum Case {
    kCat = 0,
    kTwoRows = 1,
    kSetUpA = 2,
    kSetUpX = 3,
    kSetUpAba = 4,
    kWithoutEmoji = 5,
    kReverse = 6,
    kSelectEmoji = 7,
    kFinalEmoji = 8,
    kGapInMiddle = 9,
    kGapAtEnd = 10,
    kChainLabels = 11,
    kChainTwins = 12,
    kEightLetters = 13,
    kShuffled = 14,
    kCatTwice = 15,
    kChainThenWord = 16,
    kSevenLetters = 17,
};

inline std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += static_cast<char>(c);  // the tests' letters are ASCII
    return out;
}

class BoardScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::TweenManager::Default().KillAll();
        Cell::_cells.reset();
        Engine::Random::Seed(7);
        Engine::Text::SetDefaultFonts(&_fonts);
        std::vector<ContentProblem> problems;
        LoadContent("tests/data/content_board", content, problems);
        content.MakeResourceRoot();
        dir = std::filesystem::temp_directory_path() /
              ("wordchat-board-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        prefs = std::make_unique<Engine::Prefs>((dir / "prefs.json").string());
        PlayerStatistics::Reset();
        PlayerStatistics::SetUp(prefs.get(),
                                [this](int id) { return content.FindLevelsByInstanceID(id); });
        harness = std::make_unique<Engine::Harness>();
        Build();
    }
    void TearDown() override {
        harness.reset();
        Engine::TweenManager::Default().KillAll();
        PlayerStatistics::Reset();
        GameManager::LevelStarted.Clear();
        GameManager::LevelFinished.Clear();
        MessagerController::shownResult = true;
        LevelBuilder::curWord = 0;
        LevelBuilder::AdditionalWordsOffset = 0;
        LevelController::canChangeLetters = true;
        Cell::_cells.reset();
        Engine::Text::SetDefaultFonts(nullptr);
        std::filesystem::remove_all(dir);
    }

    void Build() {
        Engine::Scene& s = harness->GetScene();
        s.BeginBuild();
        Engine::GameObject& game = s.CreateObject("Game", nullptr, true);
        manager = game.AddComponent<GameManager>();
        manager->levelsDataKeyValuePair = content.Table();
        builder = game.AddComponent<LevelBuilder>();
        controller = game.AddComponent<LevelController>();
        chat = game.AddComponent<MessagerController>();
        // Real bubbles, and a contact who answers at once: these tests are
        // about the board, which hides while the contact types.
        ChatProbe::GiveTemplates(*chat, game);
        chat->_delayBeforeAnswer = chat->_delayBeforeMessage = chat->_timeForTypingAnim = 0;
        Engine::GameObject& canvasNode = s.CreateObject("Canvas");
        canvasNode.AddComponent<Engine::Canvas>();
        Engine::GameObject& area = s.CreateObject("BoardArea", &canvasNode);
        area.GetRectTransform()->SetAnchors({0, 0}, {1, 0});
        area.GetRectTransform()->SetPivot({0.5f, 0});
        area.GetRectTransform()->SetSizeDelta({0, 910});
        App::BuildBoardArea(area);
        s.EndBuild();
    }

    // The first frame starts play at message `message` of conversation id;
    // then the start animation runs out.
    void StartAt(int message, const char* id = "conversations/cases") {
        PlayerStatistics::SetCurLevels(content.FindLevels(id));
        PlayerStatistics::SetLevel(message);
        harness->StepFrames(1);
        Settle();
    }
    // Lets the start animation (0.3 s) finish.
    void Settle() { harness->AdvanceSeconds(0.5); }

    Engine::RectTransform* Row(int n) const {
        return builder->lines.at(static_cast<std::size_t>(n)).Get();
    }
    std::vector<Cell*> CellsOf(int row) const {
        std::vector<Cell*> out;
        Engine::RectTransform* r = Row(row);
        for (int i = 0; i < r->ChildCount(); ++i) {
            Engine::GameObject& child = r->GetChild(i)->GetGameObject();
            if (Cell* c = child.GetComponent<Cell>(); c && child.ActiveInHierarchy())
                out.push_back(c);
        }
        return out;
    }
    std::vector<ControlableLetter*> PoolTiles() const {
        std::vector<ControlableLetter*> out;
        Engine::RectTransform* pool = builder->linePool.Get();
        for (int i = 0; i < pool->ChildCount(); ++i) {
            if (auto* t = pool->GetChild(i)->GetGameObject().GetComponent<ControlableLetter>())
                out.push_back(t);
        }
        return out;
    }
    // The letters the pool's tiles carry, in order.
    std::string PoolLetters() const {
        std::string out;
        for (ControlableLetter* t : PoolTiles()) out += static_cast<char>(t->CorrespondingLetter());
        return out;
    }
    static const Engine::Sprite* HintOf(const Cell* cell) {
        const Engine::Image* hint = cell->_emojiHolder.Get();
        return hint ? hint->GetSprite() : nullptr;
    }
    static const Engine::Sprite* Emoji(const char* name) {
        return Engine::AssetStore::Shared().GetSprite(name);
    }
    // The tap path of a tile from the pool into a cell.
    static void Place(ControlableLetter* tile, Cell* cell) {
        cell->OnDrop(tile, tile->GetComponent<DragAndDrop>(), false);
    }
    // The pool tile carrying letter (the first one).
    ControlableLetter* PoolTile(char16_t letter) const {
        for (ControlableLetter* t : PoolTiles()) {
            if (t->CorrespondingLetter() == letter) return t;
        }
        ADD_FAILURE() << "no pool tile " << static_cast<char>(letter);
        return nullptr;
    }
    static bool Shows(const Engine::Ref<Engine::GameObject>& outline) {
        return outline && outline->ActiveSelf();
    }

    // Keeps the game's info lines out of the test output.
    Engine::LogCapture quiet;
    Engine::FixedMetricsFont _font;
    Engine::FontSet _fonts{_font};
    ContentSet content;
    std::filesystem::path dir;
    std::unique_ptr<Engine::Prefs> prefs;
    std::unique_ptr<Engine::Harness> harness;
    GameManager* manager = nullptr;
    LevelBuilder* builder = nullptr;
    LevelController* controller = nullptr;
    MessagerController* chat = nullptr;
};

}  // namespace BoardScenario
