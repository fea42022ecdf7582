#pragma once
// GameSceneTest: the real game scene over a test content folder, with test
// fonts and a progress store of its own in a fresh temporary folder, driven
// by a Harness. Fixtures derive from it and add what they watch.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Text.h"
#include "src/app/GameScene.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"

class GameSceneTest : public ::testing::Test {
protected:
    // Loads the content and sets up the progress store; Build() makes the scene.
    void Open(const char* contentDir, const char* tag) {
        Engine::Text::SetDefaultFonts(&fonts);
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
        harness = std::make_unique<Engine::Harness>(*game.scene);
        harness->StepFrames(frames);
    }
    void TearDown() override {
        harness.reset();
        game.scene.reset();
        Engine::TweenManager::Default().KillAll();
        TAVU::PlayerStats::PlayerStatistics::Reset();
        MessagerController::shownResult = true;
        LevelBuilder::curWord = 0;
        LevelBuilder::AdditionalWordsOffset = 0;
        Engine::Text::SetDefaultFonts(nullptr);
        std::filesystem::remove_all(dir);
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
