// Sound, effects and analytics on the real game scene, driven through the
// pointer path: what is reported to the embedded sink, the clips asked for,
// the mute control, the result confetti and the theme background.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/backend/sdl/Offscreen.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/scene/Transform.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "src/analytics/AnalyticsClients.h"
#include "src/app/ChatPrefabs.h"
#include "src/app/EffectsPrefabs.h"
#include "src/app/GameScene.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/board/EmojiControllable.h"
#include "src/content/ContentLoader.h"
#include "src/content/ContentSet.h"
#include "src/effects/SoundManager.h"
#include "src/effects/SoundMute.h"
#include "src/effects/VFXController.h"
#include "src/feedback/Sounds.h"
#include "src/game/GameManager.h"
#include "src/interaction/ChainController.h"
#include "src/progress/PlayerStatistics.h"
#include "tests/src/app/GameSceneTest.h"
#include "tests/src/messenger/ChatProbe.h"

using namespace Engine;
using TAVU::Analytics::AnalyticsServices;
using TAVU::PlayerStats::PlayerStatistics;
using Type = TAVU::Visual::VFXtypes::VFXTypes;

namespace {

// tests/data/content_good: "one" (DAD, one message), "two", "three".
class EffectsSceneTest : public GameSceneTest {
protected:
    // Open comes first because dir and prefs are used right after it. The sink, the mute state,
    // the device folder and the log capture are in place before Build, so what the scene reports
    // and logs while it is built is recorded too.
    void SetUp() override {
        Open("tests/data/content_good", "effects");
        AnalyticsServices::UseEmbeddedSink(dir.string(), std::nullopt);
        SoundMute::SetUp(prefs.get());
        Device::Desktop()->SetDataDirectory(dir.string());
        log = std::make_unique<LogCapture>();
        Build(2);
    }
    // The harness and the scene go first, while the services they use are still set up. Those
    // services are global to the process and would carry over into the next test without a reset.
    // SoundMute holds on to state set up from the raw prefs pointer, so it is reset before the
    // base class cleans up.
    void TearDown() override {
        harness.reset();
        game.scene.reset();
        log.reset();
        AnalyticsServices::Reset();
        SoundMute::Reset();
        Device::Desktop()->SetDataDirectory("");
        GameSceneTest::TearDown();
    }
    // Lets 1.6 seconds of game time pass, then taps near the corner of the screen, where the
    // tutorial overlay takes the tap. Tests that go on to the header or the board do this first.
    void CloseTutorial() {
        harness->AdvanceSeconds(1.6);
        harness->Tap(Vec2(5, 5));
    }
    // Skips the only message of "one" and waits for the result screen.
    void FinishFirstConversation() {
        CloseTutorial();
        harness->Tap(Node("Canvas/Gameplay/Header/Skip"));
        // The two delays run one after the other; the extra 0.05 seconds carries the clock past
        // the end of the second.
        harness->AdvanceSeconds(App::kReplyShowDelay + App::kResultScreenDelay + 0.05);
        // A failed ASSERT in a helper returns from the helper only, and the calling test goes on.
        ASSERT_TRUE(Node("Canvas/Result").ActiveSelf());
    }
    // Reads the file anew at each call, one JSON document per line. A line that is not valid JSON
    // throws and fails the test; a missing file gives an empty list.
    std::vector<nlohmann::json> Sink() const {
        std::ifstream in(dir / "analytics.jsonl");
        std::vector<nlohmann::json> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    // The clips the sound manager has played so far, once each.
    std::vector<std::string> ClipsPlayed() const {
        // Looks at the clip that each source in the manager's list holds, whether or not it is
        // still sounding. A sound that has ended therefore counts while its source stays listed
        // with that clip.
        std::vector<std::string> names;
        for (const auto& ref :
             game.scene->FindObjectOfType<SoundManager>()->instantiatedAudioSources) {
            const std::string& name = ref->Clip()->Name();
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
        return names;
    }
    // Answers whether a clip was asked for at some point, not whether it can be heard now.
    bool Played(const char* clip) const {
        const auto names = ClipsPlayed();
        return std::find(names.begin(), names.end(), clip) != names.end();
    }

    std::unique_ptr<LogCapture> log;
};

TEST_F(EffectsSceneTest, AConversationPlayedThroughIsReportedInOrderWithTypedValues) {
    FinishFirstConversation();
    // Closing the result leads on to the next conversation, which is where the third reported line
    // comes from.
    harness->Tap(Node("Canvas/Result/Card/Close"));
    App::QuitGame(game);
    App::QuitGame(game);  // a second quit reports nothing more

    const auto lines = Sink();
    // Start and finish of the first conversation, start of the second, and the session event from
    // quitting. A second session event would make it five.
    ASSERT_EQ(lines.size(), 4u);
    const nlohmann::json& start = lines[0];
    EXPECT_EQ(start["service"], "analytics");
    EXPECT_EQ(start["event"], "level_start");
    // Comparing the array of pairs fixes the order of the parameters and their types: 0 is not
    // "0", and false is not "False".
    EXPECT_EQ(start["params"],
              nlohmann::json::parse(R"([["level_number",0],["level_name","Level_0"],
        ["level_count",0],["level_diff","standart"],["level_loop",1],["level_random",false]])"));
    const nlohmann::json& finish = lines[1];
    EXPECT_EQ(finish["event"], "level_finish");
    ASSERT_EQ(finish["params"].size(), 9u);
    const std::vector<std::string> keys{"level_number", "level_name", "level_count",
                                        "level_diff",   "level_loop", "level_random",
                                        "result",       "time",       "progress"};
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(finish["params"][i][0], keys[i]);
    // A conversation ended with Skip still counts as won, with full progress of 1.
    EXPECT_EQ(finish["params"][6][1], "Won");
    // The elapsed time depends on the run, so just its type is checked.
    EXPECT_TRUE(finish["params"][7][1].is_number_integer());
    EXPECT_EQ(finish["params"][8][1], 1);
    EXPECT_EQ(lines[2]["event"], "level_start");
    EXPECT_EQ(lines[2]["params"][0][1], 1);  // the next conversation

    const nlohmann::json& session = lines[3];
    EXPECT_EQ(session["service"], "attribution");
    EXPECT_EQ(session["event"], "game_session_time");
    const auto& p = session["params"];
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[0][0], "deviceId");
    EXPECT_EQ(p[0][1], Device::DeviceId());
    const long startTime = std::stol(p[1][1].get<std::string>());
    const long endTime = std::stol(p[2][1].get<std::string>());
    // Unlike the level events, the session event carries its numbers as text, so they are
    // converted before the difference is taken.
    EXPECT_EQ(std::stol(p[3][1].get<std::string>()), endTime - startTime);
    EXPECT_EQ(p[4][0], "af_level");
    EXPECT_EQ(p[4][1], std::to_string(PlayerStatistics::Level()));
    // Two starts and one finish. The session event does not begin with level_number and is not
    // counted.
    EXPECT_EQ(log->CountContaining(LogLevel::Info, "SendEvent:  level_number"), 3);
}

TEST_F(EffectsSceneTest, EveryClipTheGameAsksForExists) {
    SoundManager* sound = game.scene->FindObjectOfType<SoundManager>();
    ASSERT_NE(sound, nullptr);
    // This loop covers the names the game lists. The log checks at the end cover what is really
    // asked for while a conversation is played, listed or not.
    for (const std::string& name : Feedback::SoundNames())
        EXPECT_TRUE(sound->HasClip(name)) << name;
    FinishFirstConversation();
    harness->Tap(Node("Canvas/Result/Card/Close"));
    // Gives the next conversation time to begin and ask for its own sounds.
    harness->AdvanceSeconds(3);
    EXPECT_TRUE(Played(Feedback::Sounds::Button));    // skip and close
    EXPECT_TRUE(Played(Feedback::Sounds::Confetti));  // the result screen
    EXPECT_EQ(log->Count("no audio required"), 0);
    EXPECT_EQ(log->CountContaining(LogLevel::Warning, "cannot load the sound"), 0);
}

TEST_F(EffectsSceneTest, TilesSoundWhenLiftedAndSetDownAndTheWordWhenJudged) {
    CloseTutorial();
    harness->AdvanceSeconds(1);  // the board's start animation
    std::vector<Cell*> cells = game.scene->FindObjectsOfType<Cell>();
    ASSERT_EQ(cells.size(), 3u);  // "cat"
    // Fills the word cell by cell, each with a matching tile that is still loose. A tile with a
    // Cell among its parents has been placed already and is passed over, so a tile set down
    // earlier is not picked up again.
    for (Cell* cell : cells) {
        ControlableLetter* tile = nullptr;
        for (ControlableLetter* t : game.scene->FindObjectsOfType<ControlableLetter>()) {
            if (t->CorrespondingLetter() == cell->_correctLetter &&
                !t->GetGameObject().GetComponentInParent<Cell>())
                tile = t;
        }
        ASSERT_NE(tile, nullptr);
        harness->Drag(tile->GetGameObject(), cell->GetGameObject());
        // Game time for the drop to play out before the next cell is looked at.
        harness->AdvanceSeconds(0.4);
    }
    EXPECT_TRUE(Played(Feedback::Sounds::TileLift));
    EXPECT_TRUE(Played(Feedback::Sounds::TilePlace));
    EXPECT_TRUE(Played(Feedback::Sounds::WordRight));
    // The wrong-word sound must stay silent after the first and second tile as well, when the word
    // is still incomplete.
    EXPECT_FALSE(Played(Feedback::Sounds::WordWrong));
    EXPECT_EQ(log->Count("no audio required"), 0);
}

TEST_F(EffectsSceneTest, MuteByKeyOrHeaderControlIsKeptInThePreferences) {
    Text& label = *Node("Canvas/Gameplay/Header/Mute/Label").GetComponent<Text>();
    // The label is compared with its own earlier text, so the test does not depend on the wording.
    const std::string unmutedLabel = Harness::TextOf(label.GetGameObject());
    // Control is held down while M is tapped and has to be let go afterwards, or the plain M
    // further down would count as the shortcut too.
    Input::PressKey(Key::Control);
    harness->TapKey(Key::M);
    Input::ReleaseKey(Key::Control);
    EXPECT_TRUE(SoundMute::IsMuted());
    EXPECT_EQ(prefs->GetString("SoundMuted"), "1");
    EXPECT_EQ(AudioOutput::Mixer().MasterVolume(), 0);
    EXPECT_NE(Harness::TextOf(label.GetGameObject()), unmutedLabel);
    harness->TapKey(Key::M);  // M alone is no shortcut
    // Had M alone toggled the mute, the sound would be on again here.
    EXPECT_TRUE(SoundMute::IsMuted());

    // The shortcut worked with the tutorial overlay still open; the overlay is closed before the
    // header control is tapped.
    harness->AdvanceSeconds(1.6);
    harness->Tap(Vec2(5, 5));  // the tutorial overlay
    harness->Tap(Node("Canvas/Gameplay/Header/Mute"));
    EXPECT_FALSE(SoundMute::IsMuted());
    EXPECT_EQ(prefs->GetString("SoundMuted"), "0");
    EXPECT_EQ(AudioOutput::Mixer().MasterVolume(), 1);
    EXPECT_EQ(Harness::TextOf(label.GetGameObject()), unmutedLabel);

    // The stored choice holds at the next start; --mute mutes without storing.
    prefs->SetString("SoundMuted", "1");
    // Calling SetUp again stands for a new start of the game: it reads the choice just written to
    // the preferences.
    SoundMute::SetUp(prefs.get());
    EXPECT_TRUE(SoundMute::IsMuted());
    prefs->SetString("SoundMuted", "0");
    // The second argument plays the part of --mute. It wins over the stored "0", and the stored
    // value must stay "0" so that the next start without it has sound.
    SoundMute::SetUp(prefs.get(), true);
    EXPECT_TRUE(SoundMute::IsMuted());
    EXPECT_EQ(prefs->GetString("SoundMuted"), "0");
}

TEST_F(EffectsSceneTest, TheResultConfettiStartsAtTheScreenEdgesAndFlies) {
    FinishFirstConversation();
    GameObject& left = Node("Canvas/Result/Confetti/Left");
    GameObject& right = Node("Canvas/Result/Confetti/Right");
    // 540 x 960: heights 960 - 192 and 960 - 137.
    EXPECT_FLOAT_EQ(left.GetTransform().Position().x, -12);
    EXPECT_FLOAT_EQ(left.GetTransform().Position().y, 768);
    // Each emitter stands 12 units outside its side: -12 on the left and 540 + 12 = 552 on the
    // right.
    EXPECT_FLOAT_EQ(right.GetTransform().Position().x, 540 + 12);
    EXPECT_FLOAT_EQ(right.GetTransform().Position().y, 823);
    for (GameObject* emitter : {&left, &right}) {
        const ParticleSystem& system = *emitter->GetComponent<ParticleSystem>();
        // A lower bound is enough to show that a burst is in the air; the exact count is left
        // open.
        EXPECT_GT(system.ParticleCount(), 20);
    }
    // Opening the result again fires the confetti again.
    harness->Tap(Node("Canvas/Result/Card/Close"));
    // Four seconds let the first burst die out. The zero that follows matters: it proves that the
    // particles counted at the end come from a new burst.
    harness->AdvanceSeconds(4);
    EXPECT_EQ(left.GetComponent<ParticleSystem>()->ParticleCount(), 0);
    // Opens the result directly, without playing another conversation to its end.
    game.manager->GoToResult(true);
    harness->StepFrames(2);
    EXPECT_GT(left.GetComponent<ParticleSystem>()->ParticleCount(), 20);
}

TEST_F(EffectsSceneTest, EveryEffectTypePlaysOnTheScene) {
    auto* effects = game.scene->FindObjectOfType<TAVU::Visual::VFXController>();
    ASSERT_NE(effects, nullptr);
    for (Type type :
         {Type::hair, Type::spray, Type::plusOne, Type::coinShower, Type::flyingCoins}) {
        effects->SetVFX(Vec3(270, 480, 0), type);
        // A few frames let the effect emit; the count is taken early, while its particles are
        // still alive.
        harness->StepFrames(3);
        int particles = 0;
        for (ParticleSystem* s :
             Node("Canvas/Effects").GetComponentsInChildren<ParticleSystem>(false))
            particles += s->ParticleCount();
        EXPECT_GT(particles, 0) << TAVU::Visual::VFXtypes::Name(type);
        // Lets the effect finish before the next type starts. Otherwise its leftover particles
        // would be counted for the next type, and it would still be in use at the final check.
        harness->AdvanceSeconds(2.5);
    }
    EXPECT_EQ(effects->vfxPull.size(), 5u);  // one of each, parked again
    for (const auto& ref : effects->vfxPull) EXPECT_FALSE(ref->inUse);
    EXPECT_EQ(log->CountContaining(LogLevel::Error, "VFX Controller"), 0);
}

TEST_F(EffectsSceneTest, TheBackgroundShowsTheThemeOfTheConversation) {
    const Image& background = *Node("Canvas/Background").GetComponent<Image>();
    const AlphabetDictionary* alphabet = PlayerStatistics::CurLevels()->LevelsDictinary();
    ASSERT_NE(alphabet, nullptr);
    // The expected sprite comes from the same function the app offers for this, so the test checks
    // that the scene follows the category of the conversation's alphabet, not which picture
    // belongs to which category.
    EXPECT_EQ(background.GetSprite(), App::ThemeBackgroundSprite(alphabet->LevelCategory()));
}

}  // namespace

// In a window wider or shorter than the phone the game is letterboxed; the
// confetti flies from the sides of the game, not of the window.
TEST_F(EffectsSceneTest, TheConfettiStartsAtTheSidesOfTheLetterboxedGame) {
    struct Case {
        int w, h;
    };
    // One window much wider than the 540 x 960 phone and one much taller, so both directions of
    // spare room are tried.
    for (const Case c : {Case{1600, 900}, Case{540, 1400}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SetScreenSize(*game.scene, c.w, c.h);
        // The new size gets a frame to reach the layout before the result opens.
        harness->StepFrames(1);
        game.manager->GoToResult(true);
        harness->StepFrames(2);
        // The sides are read from the laid-out canvas instead of being computed from the window,
        // so the expectations hold for whatever width the letterboxing leaves.
        const Rect canvas = Node("Canvas").GetRectTransform()->WorldRect();
        ASSERT_LT(canvas.width, static_cast<float>(c.w) + 1);
        const Vec3 left = Node("Canvas/Result/Confetti/Left").GetTransform().Position();
        const Vec3 right = Node("Canvas/Result/Confetti/Right").GetTransform().Position();
        EXPECT_NEAR(left.x, canvas.x - 12, 1);
        EXPECT_NEAR(right.x, canvas.x + canvas.width + 12, 1);
        for (float y : {left.y, right.y}) {
            // Both emitters belong between the middle and the top of the canvas. On the 960 high
            // phone that range is 480 to 960, and they stand at 768 and 823.
            EXPECT_GT(y, canvas.y + canvas.height / 2);
            EXPECT_LT(y, canvas.y + canvas.height);
        }
        // Leaves the result screen so that the next size opens it afresh.
        game.manager->GoToGamePlay();
        harness->StepFrames(1);
    }
}

// Each sound comes with what it stands for: the sticker when it arrives,
// the contact's typing only under the contact's dots, a chain's first press.
TEST_F(EffectsSceneTest, SoundsComeWithWhatTheyStandFor) {
    SoundManager& sounds = *game.scene->FindObjectOfType<SoundManager>();
    // True only while a source with this clip is sounding, which Played cannot tell. Timing is the
    // point of this test, so it needs the state at the current frame.
    const auto playing = [&sounds](const char* clip) {
        for (const auto& ref : sounds.instantiatedAudioSources) {
            if (ref && ref->IsPlaying() && ref->Clip()->Name() == clip) return true;
        }
        return false;
    };
    MessagerController& chat = *MessagerController::Instance();
    CloseTutorial();
    harness->AdvanceSeconds(2.5);
    harness->Tap(Node("Canvas/Gameplay/Header/Skip"));  // "one" ends
    bool stickerOnArrival = false;
    // Goes frame by frame to stop right when the sticker's bubble appears. The limit of 400 keeps
    // a bubble that never comes from hanging the test; the ASSERT below then reports it.
    for (int i = 0; i < 400 && ChatProbe::Count(chat, "ResultBubble") == 0; ++i) {
        harness->StepFrames(1);
    }
    ASSERT_EQ(ChatProbe::Count(chat, "ResultBubble"), 1);
    // The sound is given one frame after the bubble to start.
    harness->StepFrames(1);
    stickerOnArrival = playing(Feedback::Sounds::Sticker);
    EXPECT_TRUE(stickerOnArrival);
    // Waits for the result screen in steps of 0.1 seconds, 10 seconds at most.
    for (int i = 0; i < 100 && !Node("Canvas/Result").ActiveSelf(); ++i)
        harness->AdvanceSeconds(0.1);
    harness->AdvanceSeconds(0.6);                    // the card has risen into place
    harness->Tap(Node("Canvas/Result/Card/Close"));  // "two": a chain in its second message

    // Its first message arrives with the received sound, not the sticker's.
    for (int i = 0; i < 400 && ChatProbe::Count(chat, "AnswerBubble") == 0; ++i) {
        harness->StepFrames(1);
        // Checked on each frame of the wait, so a sticker sound that starts and stops before the
        // bubble is caught as well.
        EXPECT_FALSE(playing(Feedback::Sounds::Sticker));
    }
    harness->StepFrames(1);
    EXPECT_TRUE(playing(Feedback::Sounds::MessageReceived));
    harness->AdvanceSeconds(1);

    // Skipped: the player's reply dots show with no typing sound of the contact.
    harness->Tap(Node("Canvas/Gameplay/Header/Skip"));
    // Looks at each of the 40 frames rather than once at the end, since a short typing sound could
    // be over by then.
    for (int i = 0; i < 40; ++i) {
        harness->StepFrames(1);
        EXPECT_FALSE(playing(Feedback::Sounds::Typing));
    }
    harness->AdvanceSeconds(4);  // the chain board
    ChainController* chains = ChainController::Instance();
    ASSERT_NE(chains, nullptr);
    // front() is called on this list below and is undefined for an empty one, so the test must
    // stop here if there are no emojis.
    ASSERT_FALSE(chains->currentEmojies.empty());
    harness->AdvanceSeconds(1);
    // Silence before the press shows that the tap sound heard afterwards belongs to the press and
    // is not left over from the tap on Skip.
    EXPECT_FALSE(playing(Feedback::Sounds::Tap));
    // The pointer stays down during the check, so the sound has to come with the press and not
    // with the release.
    harness->PressAt(chains->currentEmojies.front().Emoji->GetGameObject());
    EXPECT_TRUE(playing(Feedback::Sounds::Tap));
    // Lifts the pointer so that the test does not end in the middle of a chain.
    harness->Release();
}
