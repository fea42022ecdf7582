// The tutorial overlays on the real game scene: each trigger of the game
// manager's tutorial counts opens, 1.5 s in, the card of the board on
// screen; the card sits over the board and leaves the chat, the reply line
// and the send control in view, its hand moves, and the closing tap
// reaches nothing under the overlay.
//
// With WORDCHAT_SHOTS=DIR it also writes each card at 540x960, 1080x1920 and
// 360x640 into DIR (tutorial-CARD-WxH.png).
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/backend/sdl/FontLibrary.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/tween/TweenManager.h"
#include "src/app/App.h"
#include "src/app/GameScene.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/LevelBuilder.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/content/LevelsData.h"
#include "src/game/GameManager.h"
#include "src/game/LevelController.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "src/screens/Window_Tutorial.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::WindowsManager::Window_Tutorial;
using Kind = LevelsData::MessageType;

namespace {

// tests/data/content_tutorials, in the order of its table.
const char* const kConversations[] = {"letters", "plain", "nohints", "reverse",
                                      "pick",    "chain", "final"};

class TutorialCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(FontLibrary::EnsureShared(error)) << error;
        AssetStore::Shared().SetAssetRoot("assets");
        App::LoadSounds("assets");
        std::vector<ContentProblem> problems;
        ASSERT_TRUE(LoadContent("tests/data/content_tutorials", content, problems));
        content.MakeResourceRoot();
        dir = std::filesystem::temp_directory_path() /
              ("wordchat-tutorials-" + std::to_string(::getpid()));
    }
    void TearDown() override {
        Stop();
        std::filesystem::remove_all(dir);
    }
    void Stop() {
        harness.reset();
        game.scene.reset();
        TweenManager::Default().KillAll();
        PlayerStatistics::Reset();
        LevelBuilder::curWord = 0;
        LevelBuilder::AdditionalWordsOffset = 0;
        LevelController::canChangeLetters = true;
        MessagerController::shownResult = true;
        Cell::_cells.reset();
        GameManager::LevelStarted.Clear();
        GameManager::LevelFinished.Clear();
    }
    // A fresh run: the first run when finished is 0, else a saved game in
    // the last message of conversation finished - 1.
    void Start(int finished) {
        Stop();
        std::filesystem::remove_all(dir);
        prefs = std::make_unique<Prefs>((dir / "prefs.json").string());
        if (finished > 0) {
            const int id =
                InstanceIdFor(std::string("conversations/") + kConversations[finished - 1]);
            const LevelsData* conversation = content.FindLevelsByInstanceID(id);
            ASSERT_NE(conversation, nullptr);
            prefs->SetString("PlayerData",
                             "{\"level\":" + std::to_string(conversation->MessageCount() - 1) +
                                 ",\"curLevels\":{\"instanceID\":" + std::to_string(id) +
                                 "},\"curCategoryInSequence\":" + std::to_string(finished - 1) +
                                 ",\"levelToShow\":" + std::to_string(finished - 1) + "}");
        }
        PlayerStatistics::Reset();
        PlayerStatistics::SetUp(prefs.get(),
                                [this](int id) { return content.FindLevelsByInstanceID(id); });
        Random::Seed(3);
        Time::Reset();
        // The counts come from the table's _tutorials: 2 to 6 in its order.
        game = App::BuildGameScene(content);
        SetScreenSize(*game.scene, kWidth, kHeight);
        harness = std::make_unique<Harness>(*game.scene);
        harness->StepFrames(2);
    }
    // Skips the last message and closes the result: play returns with the
    // finished count one higher.
    void FinishConversation() {
        harness->AdvanceSeconds(0.5);
        harness->TapKey(Key::N);
        // The closing sticker comes first; then the result opens.
        GameObject* close = nullptr;
        for (int i = 0; i < 100 && !(close && close->ActiveInHierarchy()); ++i) {
            harness->AdvanceSeconds(0.1);
            close = game.scene->Find("Canvas/Result/Card/Close");
        }
        ASSERT_TRUE(close && close->ActiveInHierarchy());
        if (!_resultShot) Shot("result");
        _resultShot = true;
        harness->Tap(*close);
    }
    GameObject* Shown(const char* overlay) {
        GameObject* layer = game.scene->Find(std::string("Canvas/") + overlay);
        if (!layer || !layer->ActiveSelf()) return nullptr;
        for (Window_Tutorial* w : game.scene->FindObjectsOfType<Window_Tutorial>()) {
            if (w->WindowHolder() == layer) return w->ShownCard();
        }
        return nullptr;
    }
    void Shot(const std::string& name) {
        const char* shots = std::getenv("WORDCHAT_SHOTS");
        if (!shots) return;
        std::string error;
        for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{360, 640}}) {
            const std::string path = std::string(shots) + "/" + name + "-" + std::to_string(w) +
                                     "x" + std::to_string(h) + ".png";
            EXPECT_TRUE(RenderToPng(*game.scene, w, h, path, error)) << error;
        }
        SetScreenSize(*game.scene, kWidth, kHeight);
        harness->StepFrames(1);
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    bool _resultShot = false;
    LogCapture quiet;
    ContentSet content;
    std::filesystem::path dir;
    std::unique_ptr<Prefs> prefs;
    App::GameScene game;
    std::unique_ptr<Harness> harness;
};

TEST_F(TutorialCardsTest, EachTriggerShowsTheCardOfItsBoard) {
    struct Case {
        int finished;         // when play returns
        const char* overlay;  // none: no tutorial
        const char* card;
    };
    const Case cases[] = {
        {0, "Tutorial", "Letters"},     // the first run
        {1, nullptr, nullptr},          // no count matches
        {2, "Tutorial", "NoHints"},     // WithoutTutorial
        {3, "Tutorial", "Reverse"},     // ReverseTutorial
        {4, "Tutorial", "PickEmoji"},   // WordReverseTutorial
        {5, "Tutorial2", "Chain"},      // ChainTutorialLevel
        {6, "Tutorial", "FinalEmoji"},  // FinalEmojiTutorial, past the Gap that opens it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("finished " + std::to_string(c.finished));
        Start(c.finished);
        if (c.finished > 0) FinishConversation();
        ASSERT_EQ(PlayerStatistics::CurCategorieInSequence(), c.finished);
        harness->AdvanceSeconds(1.3);
        EXPECT_EQ(Shown("Tutorial"), nullptr) << "opens 1.5 s after the trigger";
        harness->AdvanceSeconds(0.3);
        for (const char* overlay : {"Tutorial", "Tutorial2"}) {
            GameObject* card = Shown(overlay);
            if (c.overlay && std::string(overlay) == c.overlay) {
                ASSERT_NE(card, nullptr) << overlay;
                EXPECT_EQ(card->Name(), c.card);
            } else {
                EXPECT_EQ(card, nullptr) << overlay;
            }
        }
        if (c.card) Shot(std::string("tutorial-") + c.card);
    }
}

TEST_F(TutorialCardsTest, TheCardExplainsTheBoardOnScreen) {
    struct Case {
        const char* conversation;
        int message;
        int word;
        Kind expected;
    };
    const Case cases[] = {
        {"letters", 0, 0, Kind::Default},
        {"plain", 0, 0, Kind::Default},  // past the Gap
        {"nohints", 0, 0, Kind::WithoutEmoji},
        {"nohints", 0, 1, Kind::Default},  // the first board solved: the next one
        {"pick", 0, 1, Kind::SelectEmoji},
        {"chain", 0, 0, Kind::Chain},
        {"chain", 1, 0, Kind::Default},
        {"final", 0, 0, Kind::FinalEmoji},
        {"letters", 0, 5, Kind::Default},  // past the last puzzle
        {"letters", 3, 0, Kind::Default},  // no such message
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conversation + std::string(" ") + std::to_string(c.message) + ":" +
                     std::to_string(c.word));
        const LevelsData* conversation = content.FindLevelsByInstanceID(
            InstanceIdFor(std::string("conversations/") + c.conversation));
        ASSERT_NE(conversation, nullptr);
        EXPECT_EQ(Window_Tutorial::KindToExplain(conversation, c.message, c.word), c.expected);
    }
    EXPECT_EQ(Window_Tutorial::KindToExplain(nullptr, 0, 0), Kind::Default);
}

TEST_F(TutorialCardsTest, ACountWhoseConversationOpensWithAnotherKindExplainsThatBoard) {
    // The chain count pointed at the conversation without hints: the
    // overlay of the chain opens, with the card of the board on screen.
    Start(2);
    game.manager->ChainTutorialLevel = 2;
    game.manager->WithoutTutorial = 9;
    FinishConversation();
    harness->AdvanceSeconds(1.6);
    GameObject* card = Shown("Tutorial2");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Name(), "NoHints");
}

TEST_F(TutorialCardsTest, TheCardSitsOverTheBoardAndTheClosingTapReachesNothing) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{360, 640}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Start(0);
        SetScreenSize(*game.scene, w, h);
        harness->AdvanceSeconds(1.6);
        GameObject* card = Shown("Tutorial");
        ASSERT_NE(card, nullptr);
        const Rect cardRect = Harness::WorldRect(*card);
        const Rect board = Harness::WorldRect(*game.scene->Find("Canvas/Gameplay/BoardArea/Board"));
        EXPECT_EQ(cardRect.Intersect(board), cardRect) << "inside the board";
        for (const char* path :
             {"Canvas/Gameplay/BoardArea/ReplyBar/ReplyLine",
              "Canvas/Gameplay/BoardArea/ReplyBar/Send", "Canvas/Gameplay/Chat"}) {
            const Rect both = cardRect.Intersect(Harness::WorldRect(*game.scene->Find(path)));
            EXPECT_FALSE(both.width > 0 && both.height > 0) << path;
        }
    }
    Start(0);
    harness->AdvanceSeconds(1.6);
    // The hand shows the gesture: it moves.
    GameObject* hand = game.scene->Find("Canvas/Tutorial/Dim/Letters/Demo/Hand");
    ASSERT_NE(hand, nullptr);
    const Vec2 before = Harness::CenterOf(*hand);
    harness->AdvanceSeconds(0.7);
    EXPECT_GT((Harness::CenterOf(*hand) - before).Length(), 20.0f);

    // A tap on a tile closes the card and does not place the tile.
    ControlableLetter* tile = game.scene->FindObjectOfType<ControlableLetter>();
    ASSERT_NE(tile, nullptr);
    harness->Tap(tile->GetGameObject());
    EXPECT_EQ(Shown("Tutorial"), nullptr);
    harness->AdvanceSeconds(0.5);
    EXPECT_EQ(tile->Cell, nullptr);
    // The next tap plays.
    harness->Tap(tile->GetGameObject());
    harness->AdvanceSeconds(0.5);
    EXPECT_NE(tile->Cell, nullptr);
}

}  // namespace
