// The rewards on the real game scene, played through the pointer: stars on
// the result card from the wrong moves of a conversation, a coin per solved
// puzzle flying to the header's counter, and the hint that spends coins to
// play one step of each kind of puzzle; and each of them heard as it happens.
//
// With WORDCHAT_SHOTS=DIR the scenes are drawn with the real fonts and a
// screenshot of each moment worth a look is written into DIR.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/board/ControlableLetter.h"
#include "src/board/EmojiControllable.h"
#include "src/effects/SoundManager.h"
#include "src/feedback/Sounds.h"
#include "src/game/HintControl.h"
#include "src/game/PlayEvents.h"
#include "src/game/Rewards.h"
#include "src/interaction/ChainController.h"
#include "src/progress/RewardsStore.h"
#include "src/screens/CoinCounter.h"
#include "src/screens/ResultStars.h"
#include "tests/src/app/GameSceneTest.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;
using TAVU::PlayerStats::RewardsStore;
namespace Sounds = Feedback::Sounds;

namespace {

// Listens as a player would: the clips the sound manager starts, in order,
// seen at the end of each frame. A clone heard again starts from its
// beginning; an overlapping play is a clone of its own.
class SoundsHeard final : public Component {
public:
    Ref<SoundManager> sounds;
    std::vector<std::string> clips;

    int Count(std::string_view clip) const {
        return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
    }

protected:
    void LateUpdate() override {
        for (const auto& ref : sounds->instantiatedAudioSources) {
            const AudioSource* source = ref.Get();
            if (!source) continue;
            const auto last = _at.find(source);
            if (!source->IsPlaying()) {
                if (last != _at.end()) _at.erase(last);
                continue;
            }
            if (last == _at.end() || source->Time() < last->second)
                clips.push_back(source->Clip()->Name());
            _at[source] = source->Time();
        }
    }

private:
    std::map<const AudioSource*, float> _at;  // how far into its clip, last frame
};

TEST(RewardsStars, FromWrongMovesAndSkippedMessages) {
    struct Case {
        int wrong, messages, skipped, stars;
    };
    for (const Case& c : {Case{0, 4, 0, 3}, Case{1, 4, 0, 2}, Case{2, 4, 0, 2}, Case{3, 4, 0, 1},
                          Case{6, 4, 0, 1}, Case{0, 2, 1, 2}, Case{0, 4, 3, 1}, Case{2, 3, 1, 1},
                          Case{3, 4, 2, 1}, Case{3, 4, 3, 0}, Case{0, 4, 4, 0}, Case{0, 0, 0, 3}}) {
        EXPECT_EQ(Rewards::StarsFor(c.wrong, c.messages, c.skipped), c.stars)
            << c.wrong << " wrong, " << c.skipped << " of " << c.messages << " skipped";
    }
}

// tests/data/content_rewards: "quiz" (CAT, then DOG), "kinds" (ABA, a
// pick-one CAT, a three-column chain, a Gap and a final emoji), "next".
class RewardsSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        shots = std::getenv("WORDCHAT_SHOTS");
        Open("tests/data/content_rewards", "rewards", shots ? Look::Real : Look::TestFonts);
    }
    void Build(int frames) {
        game = App::BuildGameScene(content);
        SetScreenSize(*game.scene, kWidth, kHeight);
        Start(frames);
    }
    void Shot(const std::string& name) {
        if (!shots) return;
        std::string error;
        EXPECT_TRUE(RenderToPng(*game.scene, kWidth, kHeight,
                                std::string(shots) + "/" + name + ".png", error))
            << error;
    }
    // Play starts at that message of that conversation (no first-run card).
    void StartAt(const char* id, int message = 0, int money = 0) {
        PlayerStatistics::SetCurLevels(content.FindLevels(id));
        PlayerStatistics::SetLevel(message);
        PlayerStatistics::SetMoney(money);
        // A returning player: this count's card was seen in an earlier run.
        prefs->SetString(std::string(GameManager::kTutorialShownKey),
                         std::to_string(PlayerStatistics::CurCategorieInSequence()));
        Build(2);
        WaitForBoard();
    }
    // Quits and starts the game again on the same data folder.
    void Reopen() {
        harness.reset();
        game.scene.reset();
        TweenManager::Default().KillAll();
        PlayerStatistics::Reset();
        Cell::_cells.reset();
        LevelBuilder::curWord = 0;
        GameManager::LevelStarted.Clear();
        GameManager::LevelFinished.Clear();
        prefs = std::make_unique<Prefs>((dir / "prefs.json").string());
        PlayerStatistics::SetUp(prefs.get(),
                                [this](int id) { return content.FindLevelsByInstanceID(id); });
        Build(2);
        WaitForBoard();
    }

    bool BoardShown() const {
        const LevelBuilder* builder = LevelBuilder::Instance();
        for (const auto& group : builder->groups) {
            const GameObject& node = group->GetGameObject();
            if (CanvasGroup::AlphaOf(node) < 1 || !CanvasGroup::InteractableOf(node)) return false;
        }
        // Tiles freeze between boards; a chain registers no cells to open them.
        const bool chain = !LevelBuilder::Instance()
                                ->Chain->GetGameObject()
                                .GetComponent<ChainController>()
                                ->currentEmojies.empty();
        return !MessagerController::Instance()->EnemyTyping &&
               (chain || LevelController::canChangeLetters);
    }
    void WaitForBoard() {
        for (int i = 0; i < 200 && !BoardShown(); ++i) harness->AdvanceSeconds(0.05);
        harness->AdvanceSeconds(0.4);  // the start animation
        ASSERT_TRUE(BoardShown());
    }

    std::vector<ControlableLetter*> PoolTiles() const {
        std::vector<ControlableLetter*> out;
        for (ControlableLetter* t : game.scene->FindObjectsOfType<ControlableLetter>())
            if (!t->Cell && t->GetGameObject().ActiveInHierarchy()) out.push_back(t);
        return out;
    }
    ControlableLetter* PoolTile(char16_t letter) const {
        for (ControlableLetter* t : PoolTiles())
            if (t->CorrespondingLetter() == letter) return t;
        ADD_FAILURE() << "no pool tile " << static_cast<char>(letter);
        return nullptr;
    }
    // The live cells, reading order.
    std::vector<Cell*> Cells() const {
        std::vector<Cell*> out;
        const auto& all = Cell::Cells();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (Cell* c = it->Get(); c && c->GetGameObject().ActiveInHierarchy()) out.push_back(c);
        return out;
    }
    // What the cells hold, reading order; '.' for an empty one.
    std::string Held() const {
        std::string out;
        for (const Cell* c : Cells()) {
            const ControlableLetter* t = c->isHolding() ? c->HoldedLetter() : nullptr;
            out += t ? static_cast<char>(t->CorrespondingLetter()) : '.';
        }
        return out;
    }
    // Taps the pool tiles of letters in turn: each fills the first empty cell.
    void TapIn(const char* letters) {
        for (const char* c = letters; *c; ++c) {
            ControlableLetter* tile = PoolTile(static_cast<char16_t>(*c));
            ASSERT_NE(tile, nullptr);
            harness->Tap(tile->GetGameObject());
            harness->AdvanceSeconds(0.2);
        }
    }
    // A board filled in the wrong order: judged wrong and built again.
    void WrongBoard(const char* letters) {
        TapIn(letters);
        harness->AdvanceSeconds(0.6);
        WaitForBoard();
    }
    void Send() {
        for (int i = 0; i < 100 && !LevelController::Instance()->SendEnabled(); ++i)
            harness->AdvanceSeconds(0.05);
        ASSERT_TRUE(LevelController::Instance()->SendEnabled());
        harness->Tap(LevelController::Instance()->_sentButton->GetGameObject());
    }
    bool ResultShown() const { return game.scene->Find("Canvas/Result")->ActiveInHierarchy(); }
    void WaitForResult() {
        for (int i = 0; i < 200 && !ResultShown(); ++i) harness->AdvanceSeconds(0.05);
        ASSERT_TRUE(ResultShown());
    }
    // quiz from its first message, with `wrong` wrong boards on the first;
    // then the card fills its stars.
    void PlayQuiz(int wrong) {
        for (int i = 0; i < wrong; ++i) WrongBoard("TAC");
        TapIn("CAT");
        Send();
        WaitForBoard();
        TapIn("DOG");
        Send();
        WaitForResult();
    }
    ResultStars& Stars() { return *Node("Canvas/Result/Card/Stars").GetComponent<ResultStars>(); }
    std::string Text(const char* path) { return Harness::TextOf(Node(path)); }
    HintControl& Hint() { return *Node("Canvas/Gameplay/Hint").GetComponent<HintControl>(); }
    void TapHint() {
        harness->Tap(Node("Canvas/Gameplay/Hint/HintButton"));
        harness->AdvanceSeconds(0.5);  // a tap back and a tap in
    }
    void ExpectRefused(const char* reason, int money);
    static LevelBuilder* builder() { return LevelBuilder::Instance(); }
    ChainController& Chain() {
        return *LevelBuilder::Instance()->Chain->GetGameObject().GetComponent<ChainController>();
    }
    GameObject& Emoji(int column, bool right) {
        for (const auto& e : Chain().currentEmojies)
            if (e.Column == column && e.Emoji->IsRight() == right) return e.Emoji->GetGameObject();
        ADD_FAILURE() << "no emoji in column " << column;
        return Chain().GetGameObject();
    }
    // From now on, what is heard.
    SoundsHeard& Listen() {
        SoundManager* manager = game.scene->FindObjectOfType<SoundManager>();
        game.scene->BeginBuild();
        auto* heard = manager->GetGameObject().AddComponent<SoundsHeard>();
        heard->sounds = manager;
        game.scene->EndBuild();
        return *heard;
    }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    const char* shots = nullptr;
    LogCapture quiet;
};

struct StarsCase {
    int wrongBoards;
    int stars;
    const char* title;
};

class StarsFromWrongMoves : public RewardsSceneTest,
                            public ::testing::WithParamInterface<StarsCase> {};

TEST_P(StarsFromWrongMoves, TheCardFillsThemOneByOneAndTheTotalCountsThem) {
    const StarsCase c = GetParam();
    StartAt("conversations/quiz");
    PlayQuiz(c.wrongBoards);
    EXPECT_EQ(Rewards::WrongMoves(), c.wrongBoards);
    EXPECT_EQ(PlayerStatistics::TotalStars(), c.stars);
    EXPECT_EQ(Text("Canvas/Result/Card/Title"), c.title);
    // The header counts each star as it fills, not before.
    EXPECT_EQ(Stars().Filled(), 0);
    EXPECT_EQ(Text("Canvas/Gameplay/Header/StarTotal/Count"), "0");
    harness->AdvanceSeconds(Stars().firstDelay + 0.05);
    EXPECT_EQ(Stars().Filled(), 1);
    EXPECT_EQ(Text("Canvas/Gameplay/Header/StarTotal/Count"), "1");
    harness->AdvanceSeconds(3 * Stars().perStar);
    EXPECT_EQ(Stars().Filled(), c.stars);
    EXPECT_EQ(Text("Canvas/Gameplay/Header/StarTotal/Count"), std::to_string(c.stars));
    for (int i = 0; i < 3; ++i) {
        const Image* star = Stars()._stars[static_cast<std::size_t>(i)].Get();
        EXPECT_EQ(star->GetColor() == Stars().filledColor, i < c.stars) << "star " << i;
    }
    Shot("result-" + std::to_string(c.stars) + "-stars");
}

INSTANTIATE_TEST_SUITE_P(Boards, StarsFromWrongMoves,
                         ::testing::Values(StarsCase{0, 3, "PERFECT CHAT!"},
                                           StarsCase{1, 2, "GREAT CHAT!"},
                                           StarsCase{3, 1, "CHAT COMPLETE!"},
                                           StarsCase{6, 1, "CHAT COMPLETE!"}));

TEST_F(RewardsSceneTest, AWrongChainCountsOnceAndTheHintWaitsForItsWipe) {
    StartAt("conversations/kinds", 2, 10);
    ChainController& chain = Chain();
    const auto emoji = [&chain](int column, bool right) {
        for (const auto& e : chain.currentEmojies)
            if (e.Column == column && e.Emoji->IsRight() == right) return &e.Emoji->GetGameObject();
        return static_cast<GameObject*>(nullptr);
    };
    harness->PressAt(*emoji(0, true));
    harness->MoveTo(*emoji(1, false));
    harness->MoveTo(*emoji(2, true));
    harness->Release();
    EXPECT_EQ(Rewards::WrongMoves(), 1);
    // No hint while the wrong chain waits to be wiped: it would wipe the hint's links.
    EXPECT_EQ(Hint().Reason(), u"Wait for the board");
    harness->AdvanceSeconds(0.7);
    EXPECT_EQ(Rewards::WrongMoves(), 1);
    EXPECT_TRUE(Hint().Available());
}

TEST_F(RewardsSceneTest, SkippedMessagesEarnNoStars) {
    StartAt("conversations/quiz");
    harness->Tap(Node("Canvas/Gameplay/Header/Skip"));  // CAT skipped
    WaitForBoard();
    TapIn("DOG");
    Send();
    WaitForResult();
    EXPECT_EQ(PlayerStatistics::TotalStars(), 2) << "3 stars for half the messages";

    harness->Tap(Node("Canvas/Result/Card/Close"));  // "kinds": every message skipped
    WaitForBoard();
    for (int i = 0; i < 4; ++i) {
        harness->TapKey(Key::N);
        harness->AdvanceSeconds(0.1);
    }
    WaitForResult();
    EXPECT_EQ(PlayerStatistics::TotalStars(), 2);
    EXPECT_EQ(Text("Canvas/Result/Card/Title"), "CHAT SKIPPED");
    EXPECT_EQ(Text("Canvas/Result/Card/Note"), "Skipped messages earn no stars");
}

TEST_F(RewardsSceneTest, TheHintFallsSilentOnceTheConversationIsOver) {
    StartAt("conversations/quiz", 1, 10);
    WaitForBoard();
    TapIn("DOG");
    Send();
    // The closing sticker: no board is coming, so no "wait for it" either.
    harness->AdvanceSeconds(1.5);
    ASSERT_FALSE(ResultShown());
    EXPECT_FALSE(Hint()._button->Interactable());
    EXPECT_EQ(Text("Canvas/Gameplay/Hint/Reason"), "");
}

TEST_F(RewardsSceneTest, EachSolvedPuzzleEarnsACoinThatFliesToTheCounter) {
    StartAt("conversations/quiz");
    std::vector<std::pair<int, Vec3>> raised;
    PlayerStatistics::MoneyUpdated().Subscribe(
        [&raised](int amount, Vec3 at) { raised.emplace_back(amount, at); });
    WrongBoard("TAC");
    EXPECT_EQ(PlayerStatistics::Money(), 0) << "a wrong board earns nothing";
    const Rect board = Harness::WorldRect(*Cells().front()->GetGameObject().Parent());
    TapIn("CAT");
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, 1);
    EXPECT_NEAR(raised[0].second.y, board.y + board.height / 2, board.height);
    EXPECT_EQ(PlayerStatistics::Money(), 1);
    EXPECT_EQ(PlayerStatistics::LastEarned(), 1);
    // In the air: the counter has not counted it yet.
    GameObject& flights = Node("Canvas/CoinFlights");
    const CoinCounter& counter = *Node("Canvas/Gameplay/Header").GetComponent<CoinCounter>();
    EXPECT_EQ(flights.GetTransform().ChildCount(), 1);
    EXPECT_EQ(Text("Canvas/Gameplay/Header/Coins/Count"), "0");
    harness->AdvanceSeconds(counter.flightSeconds / 2);
    Shot("coin-flying");
    harness->AdvanceSeconds(counter.flightSeconds + 0.1);
    EXPECT_EQ(Text("Canvas/Gameplay/Header/Coins/Count"), "1");
    EXPECT_EQ(counter.InFlight(), 0);
    EXPECT_EQ(flights.GetTransform().ChildCount(), 0);

    Send();
    WaitForBoard();
    TapIn("DOG");
    EXPECT_EQ(PlayerStatistics::Money(), 2);
}

TEST_F(RewardsSceneTest, AReopenedGameKeepsTheWrongMovesAndPaysNoPuzzleTwice) {
    StartAt("conversations/quiz");
    WrongBoard("TAC");
    TapIn("CAT");
    harness->AdvanceSeconds(1);
    ASSERT_EQ(PlayerStatistics::Money(), 1);
    Reopen();  // the message starts over
    EXPECT_EQ(Rewards::WrongMoves(), 1);
    PlayQuiz(0);
    EXPECT_EQ(PlayerStatistics::Money(), 2) << "CAT paid once, DOG once";
    EXPECT_EQ(PlayerStatistics::TotalStars(), 2);

    // Closed on the result card and opened again: nothing is counted again.
    Reopen();
    EXPECT_EQ(PlayerStatistics::CurLevels()->Id(), "conversations/kinds");
    EXPECT_EQ(PlayerStatistics::TotalStars(), 2);
}

TEST_F(RewardsSceneTest, ARestartedConversationDoesNotEarnItsStarsAgain) {
    StartAt("conversations/quiz");
    PlayQuiz(0);
    ASSERT_EQ(PlayerStatistics::TotalStars(), 3);
    const int money = PlayerStatistics::Money();
    harness->AdvanceSeconds(2);
    // RESTART: the conversation just finished starts again from its first
    // message, the progress still past it.
    Rewards::Instance()->Restarting();
    PlayerStatistics::SetCurLevels(content.FindLevels("conversations/quiz"));
    PlayerStatistics::SetLevel(0);
    GameManager::Instance()->GoToGamePlay();
    WaitForBoard();
    PlayQuiz(1);
    EXPECT_EQ(Rewards::Instance()->LastStars(), 2) << "the card shows how the replay went";
    EXPECT_FALSE(Rewards::Instance()->LastCounted());
    EXPECT_EQ(Text("Canvas/Result/Card/Note"), "Stars were already counted for this chat");
    harness->AdvanceSeconds(2);
    EXPECT_EQ(PlayerStatistics::TotalStars(), 3);
    EXPECT_EQ(Text("Canvas/Gameplay/Header/StarTotal/Count"), "3");
    EXPECT_EQ(PlayerStatistics::Money(), money) << "its puzzles paid the first time";
}

TEST_F(RewardsSceneTest, AHintPutsTheRightTileInTheFirstCellThatLacksIt) {
    StartAt("conversations/kinds", 0, 10);  // ABA
    TapIn("B");                             // wrong in the first cell
    ASSERT_EQ(Held(), "B..");
    Shot("hint-before");
    TapHint();
    EXPECT_EQ(Held(), "A..") << "the wrong tile went back first";
    Shot("hint-placed");
    EXPECT_EQ(PlayerStatistics::Money(), 7);
    EXPECT_EQ(Text("Canvas/Gameplay/Header/Coins/Count"), "7") << "spent coins count down at once";
    harness->TapKey(Key::H);
    harness->AdvanceSeconds(0.5);
    EXPECT_EQ(Held(), "AB.");
    EXPECT_EQ(Hint().Bought(), 2);
    TapHint();  // the last cell: solved, and its coin paid
    harness->AdvanceSeconds(0.1);
    EXPECT_EQ(PlayerStatistics::Money(), 2);
    EXPECT_EQ(builder()->TextField(), u"aba");
}

TEST_F(RewardsSceneTest, AHintTakesTheRightTileFromALaterCellWhenThePoolLacksIt) {
    StartAt("conversations/quiz", 0, 3);  // CAT
    ControlableLetter* c = PoolTile(u'C');
    harness->Drag(c->GetGameObject(), Cells()[1]->GetGameObject());
    harness->AdvanceSeconds(0.2);
    ASSERT_EQ(Held(), ".C.");
    TapHint();
    EXPECT_EQ(Held(), "C..");
}

TEST_F(RewardsSceneTest, AHintPicksTheRightEmojiAndLinksTheChain) {
    StartAt("conversations/kinds", 1, 9);  // the pick-one
    TapHint();
    harness->AdvanceSeconds(0.1);
    EXPECT_EQ(builder()->TextField(), u"cat");
    Send();
    WaitForBoard();  // the chain
    ChainController& chain = Chain();
    TapHint();
    ASSERT_EQ(chain.selected.size(), 2u);
    for (const auto& e : chain.selected) EXPECT_TRUE(e.Emoji->IsRight());
    TapHint();
    harness->AdvanceSeconds(1);
    EXPECT_EQ(builder()->TextField(), u"ice cream cake");
    // 9 - 3 coins; the pick-one paid 1, the chain 1.
    EXPECT_EQ(PlayerStatistics::Money(), 2);
}

TEST_F(RewardsSceneTest, AHintBoughtComesBackWithItsBoardAfterAWrongTryAndAReopen) {
    StartAt("conversations/kinds", 0, 10);  // ABA
    TapIn("B");
    TapHint();
    ASSERT_EQ(Held(), "A..");
    WrongBoard("AB");
    EXPECT_EQ(Held(), "A..") << "the board built again keeps the hint";
    Reopen();  // quit just after buying: the message starts over
    Shot("hint-after-reopen");
    ASSERT_EQ(Held(), "A..");
    const Cell* first = Cells()[0];
    EXPECT_TRUE(first->GetGameObject().GetRectTransform()->WorldRect().Contains(
        first->HoldedLetter()->GetGameObject().GetRectTransform()->WorldRect().Center()))
        << "the tile sits in its cell, not where the cell was while it slid in";
    EXPECT_EQ(PlayerStatistics::Money(), 7) << "paid once";
    EXPECT_EQ(Hint().Bought(), 0);
    TapIn("BA");
    harness->AdvanceSeconds(1);
    EXPECT_EQ(builder()->TextField(), u"aba");
    EXPECT_EQ(PlayerStatistics::Money(), 8);
}

TEST_F(RewardsSceneTest, TheLinksAHintDrewComeBackInAReopenedGame) {
    StartAt("conversations/kinds", 2, 9);  // the chain
    TapHint();
    ASSERT_EQ(Chain().selected.size(), 2u);
    Reopen();
    ASSERT_EQ(Chain().selected.size(), 2u);
    for (const auto& e : Chain().selected) EXPECT_TRUE(e.Emoji->IsRight());
    EXPECT_EQ(PlayerStatistics::Money(), 6);
    TapHint();  // the last link: solved
    harness->AdvanceSeconds(1);
    EXPECT_EQ(builder()->TextField(), u"ice cream cake");
}

// The control is greyed out, says why, and neither a tap nor H buys anything.
void RewardsSceneTest::ExpectRefused(const char* reason, int money) {
    harness->StepFrames(1);
    Shot(std::string("hint-greyed-") + (money < 3 ? "short" : "final"));
    EXPECT_EQ(Text("Canvas/Gameplay/Hint/Reason"), reason);
    EXPECT_FALSE(Hint()._button->Interactable());
    EXPECT_LT(Hint()._look->Alpha(), 1);
    const std::string before = Held();
    TapHint();
    harness->TapKey(Key::H);
    harness->AdvanceSeconds(0.5);
    EXPECT_EQ(PlayerStatistics::Money(), money);
    EXPECT_EQ(Held(), before);
    EXPECT_EQ(Hint().Bought(), 0);
}

TEST_F(RewardsSceneTest, TheHintIsRefusedWhenCoinsAreShort) {
    StartAt("conversations/quiz", 0, 2);
    ExpectRefused("Need 3 coins", 2);
}

TEST_F(RewardsSceneTest, TheHintNeverPicksTheFinalEmoji) {
    StartAt("conversations/kinds", 3, 10);
    ExpectRefused("Pick this emoji yourself", 10);
}

TEST_F(RewardsSceneTest, TheHintWaitsWhileTheBoardIsLocked) {
    StartAt("conversations/quiz", 0, 10);
    TapIn("CAT");  // judged: frozen for half a second
    ASSERT_FALSE(LevelController::canChangeLetters);
    harness->StepFrames(1);
    EXPECT_EQ(Hint().Reason(), u"Wait for the board");
    EXPECT_FALSE(Hint()._button->Interactable());
    EXPECT_EQ(Text("Canvas/Gameplay/Hint/Reason"), "") << "words for so short a wait would flash";
    EXPECT_FALSE(Hint().Buy());
    EXPECT_EQ(PlayerStatistics::Money(), 11);
    Send();
    for (int i = 0; i < 100 && BoardShown(); ++i) harness->AdvanceSeconds(0.05);
    ASSERT_FALSE(BoardShown()) << "the board hides while the contact types";
    EXPECT_EQ(Hint().Reason(), u"Wait for the board");
    harness->AdvanceSeconds(0.7);
    EXPECT_EQ(Text("Canvas/Gameplay/Hint/Reason"), "Wait for the board");
    WaitForBoard();
    EXPECT_TRUE(Hint().Available());
}

// Each judgement and reward is heard once, when it happens: the wrong
// board's sound at its judgement, the right one's, the coin when it lands
// on the counter (not when it is won), each star as it fills.
TEST_F(RewardsSceneTest, EachJudgementAndRewardIsHeardAsItHappens) {
    StartAt("conversations/quiz");
    SoundsHeard& heard = Listen();
    TapIn("TAC");
    EXPECT_EQ(heard.Count(Sounds::TilePlace), 3);
    EXPECT_EQ(heard.Count(Sounds::WordWrong), 1);
    WaitForBoard();
    EXPECT_EQ(heard.Count(Sounds::WordRight), 0);
    EXPECT_EQ(heard.Count(Sounds::Coin), 0) << "a wrong board earns nothing";

    heard.clips.clear();
    TapIn("CAT");
    EXPECT_EQ(heard.Count(Sounds::WordRight), 1);
    EXPECT_EQ(heard.Count(Sounds::Coin), 0) << "the coin is still on its way";
    const CoinCounter& counter = *Node("Canvas/Gameplay/Header").GetComponent<CoinCounter>();
    harness->AdvanceSeconds(counter.flightSeconds + 0.1);
    EXPECT_EQ(heard.Count(Sounds::Coin), 1);
    Send();
    EXPECT_EQ(heard.Count(Sounds::Send), 1);

    WaitForBoard();
    TapIn("DOG");
    Send();
    WaitForResult();
    heard.clips.clear();
    harness->AdvanceSeconds(Stars().firstDelay + 3 * Stars().perStar);
    EXPECT_EQ(Stars().Filled(), 2);
    EXPECT_EQ(heard.Count(Sounds::Star), 2);
    EXPECT_EQ(heard.Count(Sounds::WordWrong) + heard.Count(Sounds::WordRight), 0);
}

// A chain is heard link by link, the first press included, then judged as
// the cells' boards are.
TEST_F(RewardsSceneTest, AChainIsHeardLinkByLinkAndThenJudged) {
    StartAt("conversations/kinds", 2, 10);
    SoundsHeard& heard = Listen();
    harness->PressAt(Emoji(0, true));
    EXPECT_EQ(heard.Count(Sounds::Tap), 1);
    harness->MoveTo(Emoji(1, false));
    EXPECT_EQ(heard.Count(Sounds::Tap), 2);
    EXPECT_EQ(heard.Count(Sounds::WordWrong), 0);
    harness->MoveTo(Emoji(2, true));
    harness->Release();
    EXPECT_EQ(heard.Count(Sounds::Tap), 3);
    EXPECT_EQ(heard.Count(Sounds::WordWrong), 1);
    harness->AdvanceSeconds(0.7);  // the wrong chain is wiped

    heard.clips.clear();
    harness->PressAt(Emoji(0, true));
    harness->MoveTo(Emoji(1, true));
    harness->MoveTo(Emoji(2, true));
    harness->Release();
    EXPECT_EQ(heard.Count(Sounds::Tap), 3);
    EXPECT_EQ(heard.Count(Sounds::WordRight), 1);
    EXPECT_EQ(heard.Count(Sounds::WordWrong), 0);
    harness->AdvanceSeconds(1);
    EXPECT_EQ(heard.Count(Sounds::Coin), 1);
}

}  // namespace
