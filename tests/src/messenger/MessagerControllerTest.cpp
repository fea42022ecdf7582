// The messenger on the authored chat: the three routines with their waits
// and flags, bubble order and sides, the avatar of a run, clearing, the
// result effect, and scrolling by drag and wheel.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/ScrollRect.h"
#include "engine/storage/AssetStore.h"
#include "engine/storage/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/text/FixedMetricsFont.h"
#include "engine/text/Font.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/ParticleSystem.h"
#include "src/app/ChatPrefabs.h"
#include "src/content/ContentSet.h"
#include "src/content/LevelsData.h"
#include "src/content/ResultMessageData.h"
#include "src/messenger/MessagerController.h"
#include "src/progress/PlayerStatistics.h"
#include "tests/src/messenger/ChatProbe.h"

using namespace Engine;
using TAVU::PlayerStats::PlayerStatistics;

namespace {

// Takes the sprite from the shared store by name, so the fixture's avatar and the picture in a
// test come from one place.
const Sprite* Emoji(const char* name) {
    return AssetStore::Shared().GetSprite(name);
}

// Fixture with a chat built into a harness scene and one conversation set as current. The tests
// step the harness clock by hand, and the delays from SetUp fix the moments they look at. An
// answer shows its indicator at 1 + 0.25 = 1.25 s and its bubbles at 1.5 s; a reply shows its
// indicator at 0.25 s and its bubble at 0.5 s. Changing a delay means changing the waits in the
// tests too.
class MessagerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the chat is built, so that its texts are measured with fixed metrics and the
        // pixel checks below do not depend on an installed font.
        Text::SetDefaultFonts(&fonts);
        // The process id and the test name keep test runs side by side from sharing one prefs
        // file.
        dir = std::filesystem::temp_directory_path() /
              ("wordchat-chat-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under the same name.
        std::filesystem::remove_all(dir);
        prefs = std::make_unique<Prefs>((dir / "prefs.json").string());
        LevelsData& tia = content.AddLevels("conversations/tia");
        tia.nickName = u"Tia";
        tia.avatar = Emoji("emoji:👧");
        // The record is static and outlives a test, so it is emptied before the new store and
        // lookup are handed over.
        PlayerStatistics::Reset();
        PlayerStatistics::SetUp(prefs.get(),
                                [this](int id) { return content.FindLevelsByInstanceID(id); });
        PlayerStatistics::SetCurLevels(&tia);
        Device::SetServices(nullptr);

        Scene& s = harness.GetScene();
        // Objects are created and the delays set between BeginBuild and EndBuild, and one frame is
        // run afterwards, so a test body starts on a scene that has already been stepped once.
        s.BeginBuild();
        GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& screen = s.CreateObject("Gameplay", &canvas);
        screen.GetRectTransform()->Stretch();
        chat = &App::BuildChat(screen, 910, 180);
        // The controller's own defaults: 1 s, 0.25 s, 0.25 s.
        chat->_delayBeforeAnswer = 1;
        chat->_delayBeforeMessage = 0.25f;
        chat->_timeForTypingAnim = 0.25f;
        s.EndBuild();
        harness.StepFrames(1);
    }
    void TearDown() override {
        // The tween manager is shared between tests, while the objects its tweens move go away
        // with this fixture's harness.
        TweenManager::Default().KillAll();
        PlayerStatistics::Reset();
        // A static flag that SendReply lowers until its bubble is posted. A test that stopped
        // halfway through a reply would otherwise leave it false for the next one.
        MessagerController::shownResult = true;
        // The font set is a member of the fixture, so the global pointer to it must be dropped
        // before the fixture is destroyed.
        Text::SetDefaultFonts(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::vector<ChatProbe::Shown> Bubbles() const { return ChatProbe::Bubbles(*chat); }
    // The found object is used without a check, so the name must exist in the scene even while the
    // object is inactive.
    bool Active(const char* name) const { return harness.Find(name)->ActiveSelf(); }
    // Tests compare this with a count taken beforehand, not with zero, so earlier vibrations do
    // not matter.
    int Vibrations() const { return Device::Desktop()->VibrationCount(); }
    ScrollRect& Scroll() const { return *chat->_scroll; }
    // n contact lines, posted and laid out.
    void FillChat(int n) {
        std::vector<std::u16string> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back(u"Line number " +
                            std::u16string(1, static_cast<char16_t>(u'a' + i % 26)));
        chat->SendAnswer(lines);
        // An answer is complete at 1.5 s; the extra 0.1 s leaves some frames for layout.
        harness.AdvanceSeconds(1.6);
    }

    // Declaration order matters: the font set is built from the font, and since members are
    // destroyed in reverse, the harness with its scene goes before the content, prefs and fonts.
    FixedMetricsFont font;
    FontSet fonts{font};
    std::filesystem::path dir;
    std::unique_ptr<Prefs> prefs;
    ContentSet content;
    Harness harness;
    // Points to a component inside the harness scene, which owns it.
    MessagerController* chat = nullptr;
};

// Follows one answer through its 1.5 s: flag up at once, indicator at 1.25 s, then all bubbles
// together.
TEST_F(MessagerControllerTest, AnAnswerTypesThenPostsItsPictureAndLinesInOrder) {
    const int vibrations = Vibrations();
    chat->SendAnswer({u"Look at this", u"", u"Nice, right?"}, Emoji("emoji:🖼️"));
    EXPECT_TRUE(chat->EnemyTyping);  // inside the call
    // Just short of 1.25 s, so the indicator must still be hidden although EnemyTyping is already
    // set.
    harness.AdvanceSeconds(1.2);
    EXPECT_FALSE(Active("Typing"));
    harness.AdvanceSeconds(0.1);  // 1.25 s: the indicator, last in the chat
    EXPECT_TRUE(Active("Typing"));
    EXPECT_EQ(harness.Find("Typing")->SiblingIndex(), chat->_transform->ChildCount() - 1);
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_TRUE(chat->EnemyTyping);
    // 1.55 s in all, just past the moment of posting.
    harness.AdvanceSeconds(0.25);
    EXPECT_FALSE(Active("Typing"));
    EXPECT_FALSE(chat->EnemyTyping);
    // One vibration for the whole answer, not one for each of its three bubbles.
    EXPECT_EQ(Vibrations(), vibrations + 1);
    // The picture comes before the lines although it is the later argument, and the blank middle
    // line gets no bubble.
    const std::vector<ChatProbe::Shown> expected = {{"AnswerPictureBubble", u""},
                                                    {"AnswerBubble", u"Look at this"},
                                                    {"AnswerBubble", u"Nice, right?"}};
    EXPECT_EQ(Bubbles(), expected);
    // The avatar shows beside the last bubble of the run only.
    std::vector<bool> avatars;
    // Children without a Message, such as the typing indicators, are passed over, which leaves one
    // entry for each bubble in chat order.
    for (const auto& child : chat->_transform->GetGameObject().Children()) {
        if (const Message* m = child->GetComponent<Message>())
            avatars.push_back(m->_avatar->Enabled());
    }
    EXPECT_EQ(avatars, (std::vector<bool>{false, false, true}));
    // Laid out at once, on the left, above the bottom edge of the chat.
    const Rect last =
        Harness::WorldRect(*chat->_transform->GetChild(chat->_transform->ChildCount() - 1)
                                ->GetGameObject()
                                .Find("Bubble"));
    // World y grows upward, so y is the lower edge of a rectangle and the distance to view.y is
    // the gap below the bubble.
    const Rect view = Harness::WorldRect(chat->GetGameObject());
    EXPECT_GT(last.width, 0);
    EXPECT_LT(last.x, view.x + view.width / 2);
    EXPECT_NEAR(last.y, view.y + 14, 2);  // bottom padding, in pixels at half scale
}

TEST_F(MessagerControllerTest, AnAnswerWithNothingToSayStillTypesAndVibrates) {
    // With no reply under way, both values of the flag must give the same timing. The second pass
    // runs on the same chat, so it also shows that the first left no state behind.
    for (bool waitTyping : {true, false}) {
        SCOPED_TRACE(waitTyping);
        const int vibrations = Vibrations();
        chat->SendAnswer({u"", u""}, nullptr, nullptr, waitTyping);
        // 1.3 s lies between the indicator at 1.25 s and the end at 1.5 s; the next step goes to
        // 1.55 s.
        harness.AdvanceSeconds(1.3);
        EXPECT_TRUE(Active("Typing"));
        harness.AdvanceSeconds(0.25);
        EXPECT_FALSE(chat->EnemyTyping);
        EXPECT_FALSE(Active("Typing"));
        EXPECT_EQ(Vibrations(), vibrations + 1);
        EXPECT_TRUE(Bubbles().empty());
    }
}

// The reply starts at 0 s and posts at 0.5 s. The answer is called at 0.1 s but must count from
// 0.5 s, so it arrives at 2.0 s and not at 1.6 s.
TEST_F(MessagerControllerTest, AnAnswerWaitsForTheReplyBeingPosted) {
    chat->SendReply(u"see you", nullptr);
    // Both flags change inside the call, before any frame runs, and change back when the bubble is
    // posted.
    EXPECT_FALSE(MessagerController::shownResult);
    EXPECT_TRUE(chat->_isTyping);
    harness.AdvanceSeconds(0.1);
    // The last argument is false, and the answer still queues behind the running reply.
    chat->SendAnswer({u"ok!"}, nullptr, nullptr, false);
    harness.AdvanceSeconds(0.2);  // 0.3 s: the player's indicator, on the right
    EXPECT_TRUE(Active("PlayerTyping"));
    EXPECT_FALSE(Active("Typing"));
    harness.AdvanceSeconds(0.2);  // 0.5 s: the reply bubble
    EXPECT_EQ(Bubbles(), (std::vector<ChatProbe::Shown>{{"ReplyBubble", u"see you"}}));
    EXPECT_TRUE(MessagerController::shownResult);
    EXPECT_FALSE(chat->_isTyping);
    EXPECT_FALSE(Active("PlayerTyping"));
    // The answer's 1.5 s start from the reply bubble, not from its own call.
    harness.AdvanceSeconds(1.4);
    EXPECT_EQ(Bubbles().size(), 1u);
    EXPECT_TRUE(chat->EnemyTyping);
    // The steps add up to 1.9 s before this one, with one bubble, and to 2.05 s after it, with
    // two.
    harness.AdvanceSeconds(0.15);
    ASSERT_EQ(Bubbles().size(), 2u);
    EXPECT_EQ(Bubbles()[1], (ChatProbe::Shown{"AnswerBubble", u"ok!"}));
    // The reply sits on the right, the answer on the left.
    auto centre = [this](int i) {
        // Gives the whole rectangle of the inner bubble, 0 for the reply and 1 for the answer, so
        // that the checks below can compare its edges with the view.
        return Harness::WorldRect(*chat->_transform->GetGameObject().Find(
            i == 0 ? "ReplyBubble/Bubble" : "AnswerBubble/Bubble"));
    };
    const Rect view = Harness::WorldRect(chat->GetGameObject());
    EXPECT_GT(centre(0).x + centre(0).width, view.x + view.width - 20);
    EXPECT_LT(centre(1).x, view.x + view.width / 2);
}

TEST_F(MessagerControllerTest, ClearingDuringARoutineEmptiesTheChatAndTheBubbleStillComes) {
    FillChat(3);
    // 1 is the top of the history and 0 the newest bubble. Starting away from the bottom makes the
    // position check after clearing mean something.
    Scroll().SetVerticalNormalizedPosition(1);  // scrolled back
    chat->SendAnswer({u"late line"});
    harness.AdvanceSeconds(0.5);
    // Clearing removes the bubbles already posted but does not stop the running routine: the
    // answer called 0.5 s earlier still posts at its own 1.5 s, which the last wait passes at 1.6
    // s.
    chat->ClearMessages();
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_EQ(chat->_transform->AnchoredPosition(), chat->_defaultPos);
    // Typing indicators are not bubbles: they stay.
    EXPECT_NE(harness.Find("Typing"), nullptr);
    harness.AdvanceSeconds(1.1);
    EXPECT_EQ(Bubbles(), (std::vector<ChatProbe::Shown>{{"AnswerBubble", u"late line"}}));
}

TEST_F(MessagerControllerTest, TheStickerComesAfterItsEffectsAndTheReply) {
    ResultMessageData result;
    result.stiker = Stickers::Laughing;
    result.winMessage = u"Ha, well done!";
    chat->SendReply(u"done", nullptr);
    // Passed by pointer while the routine runs for about two seconds of harness time, so the
    // result has to stay alive that long; here it lives to the end of the test.
    chat->SendResult(&result);
    const std::vector<ParticleSystem*> shapes =
        chat->_vfxSForResult.at(0)->GetComponentsInChildren<ParticleSystem>();
    ASSERT_EQ(shapes.size(), 3u);  // ribbons, dots and sparks
    // The reply at 0.5 s; the sticker 1.5 s after it.
    harness.AdvanceSeconds(1.9);
    EXPECT_EQ(Bubbles().size(), 1u);
    for (const ParticleSystem* effect : shapes) EXPECT_FALSE(effect->IsPlaying());
    // The reply ends at 0.5 s, so this indicator came up at 0.5 + 1.25 = 1.75 s and is still there
    // at 1.9 s.
    EXPECT_TRUE(Active("Typing"));
    // Goes to 2.05 s, just past 0.5 + 1.5 = 2.0 s, where sticker and effects must both have begun.
    harness.AdvanceSeconds(0.15);
    ASSERT_EQ(Bubbles().size(), 2u);
    EXPECT_EQ(Bubbles()[1], (ChatProbe::Shown{"ResultBubble", u"Ha, well done!"}));
    for (const ParticleSystem* effect : shapes) {
        EXPECT_TRUE(effect->IsPlaying());
        // Playing alone could mean started but empty; a count above zero shows that particles have
        // been emitted.
        EXPECT_GT(effect->ParticleCount(), 0);
    }
    EXPECT_EQ(chat->_transform->GetGameObject()
                  .Find("ResultBubble")
                  ->GetComponent<Message>()
                  ->_emojiHolder->CurrentState(),
              "Laughing");
}

TEST_F(MessagerControllerTest, ThePlayerScrollsBackByDragAndWheelAndANewBubbleShowsTheBottom) {
    // Enough lines to overflow the view; without overflow there would be nothing to scroll.
    FillChat(24);
    ScrollRect& scroll = Scroll();
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 0.001);
    const Vec2 middle = Harness::CenterOf(chat->GetGameObject());
    // Dragging down shows what is above.
    harness.Drag(middle, middle + Vec2(0, -150), 6);
    harness.AdvanceSeconds(0.1);
    // Read soon after release, while the content may still be moving, as the base for the coasting
    // check.
    const float afterDrag = scroll.VerticalNormalizedPosition();
    EXPECT_GT(afterDrag, 0.05f);
    // It coasts on after release, then stops.
    harness.AdvanceSeconds(4);
    EXPECT_GE(scroll.VerticalNormalizedPosition(), afterDrag);
    EXPECT_EQ(scroll.Velocity(), Vec2());
    // The wheel, turned away from the player, goes further back.
    const float beforeWheel = scroll.VerticalNormalizedPosition();
    // The drag ended 150 units below the middle, so the pointer is put back over the chat before
    // the wheel turns.
    harness.MoveTo(middle);
    Input::AddScroll({0, 1});
    harness.StepFrames(1);
    EXPECT_GT(scroll.VerticalNormalizedPosition(), beforeWheel);
    // Pulled past the top, it springs back to the end.
    scroll.SetVerticalNormalizedPosition(1);
    harness.Drag(middle, middle + Vec2(0, -200), 6);
    // Read directly after the drag, before the spring has had time to pull the content back to 1.
    EXPECT_GT(scroll.VerticalNormalizedPosition(), 1.01f);
    harness.AdvanceSeconds(1.5);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1, 0.001);
    // A new bubble brings the bottom back.
    chat->SendReply(u"back to now", nullptr);
    // A reply posts at 0.5 s, so 0.6 s covers it and the jump to the bottom.
    harness.AdvanceSeconds(0.6);
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 0, 0.001);
}

TEST_F(MessagerControllerTest, AShortChatGathersAtTheBottom) {
    FillChat(1);
    const Rect bubble = Harness::WorldRect(*chat->_transform->GetGameObject().Find("AnswerBubble"));
    const Rect view = Harness::WorldRect(chat->GetGameObject());
    EXPECT_LT(bubble.y - view.y, 20);
    // Measures the free space above the bubble, from its upper edge to that of the view.
    EXPECT_GT(view.y + view.height - (bubble.y + bubble.height), 200);
}

TEST_F(MessagerControllerTest, PlayVFXStartsTheActiveEffectsBelowEachNode) {
    Scene& s = harness.GetScene();
    GameObject& root = s.CreateObject("Effects");
    GameObject& a = s.CreateObject("A", &root);
    GameObject& hidden = s.CreateObject("Hidden", &a);
    auto* first = a.AddComponent<ParticleSystem>();
    auto* below = s.CreateObject("Below", &a).AddComponent<ParticleSystem>();
    auto* off = hidden.AddComponent<ParticleSystem>();
    // Switched off before PlayVFX runs, so the system on it has to be skipped.
    hidden.SetActive(false);
    for (ParticleSystem* p : {first, below, off}) p->SetLooping(false);
    // The second entry is an empty reference, which must be passed over without harm to the first.
    MessagerController::PlayVFX({Ref<GameObject>(&a), Ref<GameObject>()});
    EXPECT_TRUE(first->IsEmitting());
    EXPECT_TRUE(below->IsEmitting());
    EXPECT_FALSE(off->IsEmitting());
}

}  // namespace
