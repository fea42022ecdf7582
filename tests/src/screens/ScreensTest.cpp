// The screens of the real game scene: header, skip control, result screen
// and the self-closing tutorial overlay, driven through the pointer path.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/ui/Text.h"
#include "src/app/ChatPrefabs.h"
#include "src/app/GameScene.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/WindowManager.h"
#include "src/screens/Window_Gameplay.h"
#include "src/screens/Window_Result.h"
#include "tests/src/app/GameSceneTest.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::WindowsManager::IWindow;
using TAVU::WindowsManager::WindowManager;
using TAVU::WindowsManager::Windows;
using TAVU::WindowsManager::WindowStates;

namespace {

// tests/data/content_good: "one" (DAD, one message), "two" (Tia, two
// messages), "three" (Max).
class ScreensTest : public GameSceneTest {
protected:
    void SetUp() override {
        Open("tests/data/content_good", "screens");
        Build(2);
    }
    bool Shown(const char* path) { return game.scene->Find(path)->ActiveSelf(); }
    std::string Label(const char* path) { return Harness::TextOf(Node(path)); }
    // Closes the first-run tutorial overlay, shown 1.5 s after the start.
    void CloseTutorial() {
        harness->AdvanceSeconds(1.6);
        ASSERT_TRUE(Shown("Canvas/Tutorial"));
        harness->Tap(Vec2(5, 5));
        ASSERT_FALSE(Shown("Canvas/Tutorial"));
    }
};

TEST_F(ScreensTest, HeaderShowsTheContactUpperCasedAndLevelOne) {
    EXPECT_EQ(Label("Canvas/Gameplay/Header/NickName"), "DAD");
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 1");
    EXPECT_TRUE(Shown("Canvas/Gameplay"));
    EXPECT_FALSE(Shown("Canvas/Result"));
}

TEST_F(ScreensTest, SkippingTheOnlyMessageOpensTheResultOverGameplay) {
    CloseTutorial();
    harness->Tap(Node("Canvas/Gameplay/Header/Skip"));
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 1);
    // The header keeps the conversation on screen until the next one starts.
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 1");
    // The skipped reply is answered as if sent, then the closing sticker
    // comes, then the result screen.
    harness->AdvanceSeconds(App::kReplyShowDelay + App::kResultScreenDelay - 0.05);
    EXPECT_FALSE(Shown("Canvas/Result"));
    harness->AdvanceSeconds(0.1);
    EXPECT_TRUE(Shown("Canvas/Result"));
    EXPECT_TRUE(Shown("Canvas/Gameplay"));  // additive
    // The progress has moved on: the result shows the next contact.
    EXPECT_EQ(Label("Canvas/Result/Card/Name"), "TIA");

    harness->Tap(Node("Canvas/Result/Card/Close"));
    EXPECT_FALSE(Shown("Canvas/Result"));
    EXPECT_TRUE(Shown("Canvas/Gameplay"));
    EXPECT_EQ(Label("Canvas/Gameplay/Header/NickName"), "TIA");
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 2");
    for (const auto& ref : WindowManager::WindowsManager()->_windows) {
        const IWindow* w = ref.Get();
        EXPECT_EQ(w->state,
                  w->window == Windows::Gameplay ? WindowStates::enabled : WindowStates::disabled);
    }
}

TEST_F(ScreensTest, OneClickOfSkipSkipsExactlyOneMessage) {
    CloseTutorial();
    harness->Tap(Node("Canvas/Gameplay/Header/Skip"));  // "one" finished
    harness->AdvanceSeconds(App::kReplyShowDelay + App::kResultScreenDelay + 0.05);
    harness->Tap(Node("Canvas/Result/Card/Close"));  // "two", message 0
    harness->AdvanceSeconds(1.6);                    // its tutorial overlay
    harness->Tap(Vec2(5, 5));
    harness->Tap(Node("Canvas/Gameplay/Header/Skip"));
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 1);
    EXPECT_EQ(PlayerStatistics::Level(), 1);
    harness->TapKey(Key::N);  // the key skips like the control
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 2);
}

TEST_F(ScreensTest, AnOverlayShownTwiceClosesAtTheNextTap) {
    WindowManager* windows = WindowManager::WindowsManager();
    windows->Show(Windows::Menu, true);
    windows->Show(Windows::Menu, true);
    harness->StepFrames(2);
    EXPECT_TRUE(Shown("Canvas/Tutorial"));
    harness->Tap(Vec2(5, 5));
    EXPECT_FALSE(Shown("Canvas/Tutorial"));
}

}  // namespace

namespace {

// Starts the scene again, as a new run of the program on the same data.
void Restart(App::GameScene& game, std::unique_ptr<Harness>& harness, ContentSet& content) {
    harness.reset();
    game.scene.reset();
    PlayerStatistics::Reset();
    game = App::BuildGameScene(content);
    harness = std::make_unique<Harness>(*game.scene);
    harness->StepFrames(2);
}

}  // namespace

// The label shows the finished count plus one, also for the largest count.
TEST_F(ScreensTest, TheLevelLabelOfTheLargestCount) {
    PlayerStatistics::SetLevelToShow(2147483647);
    Restart(game, harness, content);
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 2147483648");
}

// A save whose finished count went negative (edited, or wrapped by an old
// build) plays again from the table's start instead of locking the game.
TEST_F(ScreensTest, ANegativeFinishedCountStartsTheTableAgain) {
    prefs->SetString("PlayerData", R"({"curCategoryInSequence":-1,"levelToShow":4})");
    LogCapture log;
    Restart(game, harness, content);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "out of range"), 0) << log.Text();
    EXPECT_EQ(Label("Canvas/Gameplay/Header/NickName"), "DAD");
    EXPECT_EQ(Label("Canvas/Gameplay/Header/LevelLabel"), "LEVEL 5");
    EXPECT_EQ(PlayerStatistics::CurCategorieInSequence(), 0);
    EXPECT_NE(PlayerStatistics::CurLevels(), nullptr);
}

// The result screen's bindings go with the screen: with the screen
// destroyed, its controls do nothing instead of calling into freed memory.
TEST_F(ScreensTest, TheBindingsOfADestroyedScreenDoNothing) {
    for (const char* control : {"Canvas/Result/Card/Close", "Canvas/Result/Card/Restart"}) {
        SCOPED_TRACE(control);
        EndScene();
        Open("tests/data/content_good", "screens");
        Build(2);
        CloseTutorial();
        harness->Tap(Node("Canvas/Gameplay/Header/Skip"));
        harness->AdvanceSeconds(App::kReplyShowDelay + App::kResultScreenDelay + 0.05);
        ASSERT_TRUE(Shown("Canvas/Result"));
        harness->AdvanceSeconds(0.6);  // the card has risen into place
        game.scene->Destroy(game.scene->FindObjectOfType<TAVU::WindowsManager::Window_Result>());
        harness->StepFrames(1);
        int started = 0;
        GameManager::LevelStarted.Subscribe([&started](int) { ++started; });
        const std::string before = Label("Canvas/Gameplay/Header/NickName");
        harness->Tap(Node(control));
        harness->AdvanceSeconds(1);
        EXPECT_TRUE(Shown("Canvas/Result"));
        // Neither the next conversation nor a replay of the last one started.
        EXPECT_EQ(started, 0);
        EXPECT_EQ(Label("Canvas/Gameplay/Header/NickName"), before);
        EXPECT_EQ(before, "DAD");
    }
}
