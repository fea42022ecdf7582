#pragma once
// GameSceneTest: the real game scene over a test content folder, with test
// fonts and a progress store of its own in a fresh temporary folder, driven
// by a Harness; or with the real fonts and pictures, for what a player sees.
// Fixtures derive from it and add what they watch.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "src/app/App.h"
#include "src/app/GameScene.h"
#include "src/board/Cell.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/game/GameManager.h"
#include "src/game/LevelController.h"
#include "src/interaction/DragAndDrop.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"

class GameSceneTest : public ::testing::Test {
protected:
    enum class Look { TestFonts, Real };

    // Loads the content and sets up the progress store; Build() makes the scene.
    void Open(const char* contentDir, const char* tag, Look look = Look::TestFonts) {
        if (look == Look::Real) {
            std::string error;
            ASSERT_TRUE(Engine::FontLibrary::EnsureShared(error)) << error;
            Engine::AssetStore::Shared().SetAssetRoot("assets");
            Engine::Random::Seed(3);
        } else {
            Engine::Text::SetDefaultFonts(&fonts);
        }
        // What the game's start-up loads before it builds the scene.
        App::LoadSounds(Engine::AssetStore::Shared().AssetRoot());
        std::vector<ContentProblem> problems;
        ASSERT_TRUE(LoadContent(contentDir, content, problems));
        content.MakeResourceRoot();
        dir = std::filesystem::temp_directory_path() /
              (std::string("wordchat-") + tag + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        prefs = std::make_unique<Engine::Prefs>((dir / "prefs.json").string());
        TAVU::PlayerStats::PlayerStatistics::Reset();
        TAVU::PlayerStats::PlayerStatistics::SetUp(
            prefs.get(), [this](int id) { return content.FindLevelsByInstanceID(id); });
        Engine::Time::Reset();
    }
    // Builds the scene and steps its first frames.
    void Build(int frames) {
        game = App::BuildGameScene(content);
        Start(frames);
    }
    // Starts the harness on a scene already built (after sizing its screen).
    void Start(int frames) {
        DragAndDrop::_backToPool.Reset();
        harness = std::make_unique<Engine::Harness>(*game.scene);
        harness->StepFrames(frames);
    }
    void TearDown() override {
        EndScene();
        Engine::Text::SetDefaultFonts(nullptr);
        std::filesystem::remove_all(dir);
    }

    // The scene gone, and the game's process-wide state with it (the
    // progress is read again on next use).
    void EndScene() {
        harness.reset();
        game.scene.reset();
        Engine::TweenManager::Default().KillAll();
        TAVU::PlayerStats::PlayerStatistics::Reset();
        MessagerController::shownResult = true;
        LevelBuilder::curWord = 0;
        LevelBuilder::AdditionalWordsOffset = 0;
        LevelController::canChangeLetters = true;
        Cell::_cells.reset();
        GameManager::LevelStarted.Clear();
        GameManager::LevelFinished.Clear();
    }

    Engine::GameObject& Node(const char* path) {
        Engine::GameObject* node = game.scene->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node;
    }

    Engine::FixedMetricsFont font;
    Engine::FontSet fonts{font};
    ContentSet content;
    std::filesystem::path dir;
    std::unique_ptr<Engine::Prefs> prefs;
    App::GameScene game;
    std::unique_ptr<Engine::Harness> harness;
};
