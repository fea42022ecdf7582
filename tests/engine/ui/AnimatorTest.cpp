/*
 * Checks how an animator plays named states on a node in a small scene. A state can show sprites
 * on the node's Image at a frame rate, run a tween recipe on its transform, or do both. Playing a
 * state shows its first sprite at once, and stepping the scene then moves sprites and tweens on.
 * Time runs on a fixed step, so results can be worked out in whole ticks.
 */
#include "engine/ui/Animator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/storage/AssetStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

// A sticker node (Image + Animator) on a canvas, at 60 frames per second.
class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        // The step and frame count belong to Time, not to this fixture. The count is reset so that
        // a test can name a frame by its number.
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
        _scene.SetTweens(&_tweens);
        GameObject& canvas = _scene.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        _node = &_scene.CreateObject("Sticker", &canvas);
        _image = _node->AddComponent<Image>();
        _animator = _node->AddComponent<Animator>();
        // The animator and the scene share one manager, so sequences made by a recipe move along
        // with the scene's frames. No test updates the manager itself.
        _animator->SetTweens(&_tweens);
        for (const char* name : {"emoji:a", "emoji:b", "emoji:c"})
            _frames.push_back(_store.GetSprite(name));
    }
    // The step outlives the fixture, and the frame rate test changes it again, so it is put back
    // here for whatever runs next.
    void TearDown() override { Time::SetFixedStep(0); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) _scene.Frame(0);
    }

    // Scales the node to 2 over one second, linearly.
    static AnimatorTweenRecipe Grow() {
        // The transform pointer is captured by value because the tween's functions run long after
        // the recipe has returned. The returned handle is what lets the animator stop the tweens
        // later. The start scale is read when the tween starts, so playing the state again
        // continues from the current scale.
        return [](GameObject& node, TweenManager& tweens) {
            Transform* t = &node.GetTransform();
            SequenceHandle s = tweens.CreateSequence();
            s.Append(tweens
                         .To(
                             t, [t] { return t->LocalScale(); },
                             [t](Vec3 v) { t->SetLocalScale(v); }, Vec3(2, 2, 1), 1.0f)
                         .SetEase(Ease::Linear));
            return s;
        };
    }

    // Members are destroyed in reverse order, so the scene goes before the tween manager and the
    // asset store that its objects point to.
    AssetStore _store;
    TweenManager _tweens;
    Scene _scene;
    GameObject* _node = nullptr;
    Image* _image = nullptr;
    Animator* _animator = nullptr;
    std::vector<const Sprite*> _frames;
};

// What must hold after a number of ticks counted from Play, not from the case before, so the cases
// of a run must be in rising order.
struct FrameCase {
    int ticks;  // frames of 1/60 s after Play
    int frame;
    bool playing;
};

// The step times the rate is 0.2 in both pairings used below, 1/60 * 12 and 0.02 * 10, hence five
// ticks for each sprite.
struct FrameRun {
    bool loop;
    float step;       // seconds per tick
    float frameRate;  // five ticks per frame in every run
    std::vector<FrameCase> cases;
};

class AnimatorFrameTest : public AnimatorTest, public testing::WithParamInterface<FrameRun> {};

// Frame boundaries land exactly on ticks, where summed deltas must not fall a
// tick short (0.02 s is a little less than 0.02 as a float).
TEST_P(AnimatorFrameTest, FramesAdvanceAtTheFrameRate) {
    const FrameRun& run = GetParam();
    // Replaces the step from SetUp and has to come before the first frame of the run.
    Time::SetFixedStep(run.step);
    _animator->AddFrameState("Wink", _frames, run.frameRate, run.loop);
    _animator->Play("Wink");
    EXPECT_EQ(_animator->CurrentState(), "Wink");
    int done = 0;
    for (const FrameCase& c : run.cases) {
        SCOPED_TRACE(testing::Message() << "after " << c.ticks << " ticks");
        Frames(c.ticks - done);
        done = c.ticks;
        EXPECT_EQ(_animator->CurrentFrame(), c.frame);
        EXPECT_EQ(_image->GetSprite(), _frames[static_cast<std::size_t>(c.frame)]);
        EXPECT_EQ(_animator->IsPlaying(), c.playing);
    }
}

// Three sprites of five ticks make a cycle of 15. When looping, tick 60 is sprite step 12, back at
// index 0, and tick 50 is step 10, index 1. Without looping the last sprite still gets its full
// five ticks: the state plays through tick 14, ends at tick 15 and keeps showing index 2.
INSTANTIATE_TEST_SUITE_P(
    Runs, AnimatorFrameTest,
    testing::Values(FrameRun{true,
                             1.0f / 60,
                             12,
                             {{0, 0, true},
                              {4, 0, true},
                              {5, 1, true},
                              {9, 1, true},
                              {10, 2, true},
                              {15, 0, true},
                              {20, 1, true},
                              {60, 0, true}}},
                    FrameRun{
                        true,
                        0.02f,
                        10,
                        {{4, 0, true}, {5, 1, true}, {10, 2, true}, {15, 0, true}, {50, 1, true}}},
                    FrameRun{false,
                             1.0f / 60,
                             12,
                             {{0, 0, true},
                              {5, 1, true},
                              {10, 2, true},
                              {14, 2, true},
                              {15, 2, false},
                              {60, 2, false}}},
                    FrameRun{false, 0.02f, 10, {{10, 2, true}, {14, 2, true}, {15, 2, false}}}));

// Plays the sticker's state from its own Update on a given frame.
class PlayOnFrame : public Component {
public:
    Animator* animator = nullptr;
    std::uint64_t frame = 0;

protected:
    void Update() override {
        if (Time::FrameCount() == frame) animator->Play("Wink");
    }
};

TEST_F(AnimatorTest, StatePlayedDuringAFrameMovesOnFromTheNextFrame) {
    // The player updates before the animator, in the same frame.
    GameObject& node = _scene.CreateObject("Bubble", _node->Parent());
    // Added before the animator so that its update comes first. The animator then updates in the
    // very frame in which the state was played.
    auto* player = node.AddComponent<PlayOnFrame>();
    node.AddComponent<Image>();
    Animator* animator = node.AddComponent<Animator>();
    animator->AddFrameState("Wink", _frames, 12);
    player->animator = animator;
    player->frame = 3;
    // Played in frame 3, the state has moved on four ticks by frame 7. Counting frame 3 as well
    // would make five and already show the second sprite.
    Frames(7);
    EXPECT_EQ(animator->CurrentFrame(), 0);
    Frames(1);  // five frames after the one it was played in
    EXPECT_EQ(animator->CurrentFrame(), 1);
}

TEST_F(AnimatorTest, PlayingAgainRestartsAndSpeedScalesTheRate) {
    _animator->AddFrameState("Wink", _frames, 12);
    _animator->Play("Wink");
    Frames(7);
    EXPECT_EQ(_animator->CurrentFrame(), 1);
    _animator->Play("Wink");
    // Checked without stepping a frame, since Play itself must put the first sprite back.
    EXPECT_EQ(_animator->CurrentFrame(), 0);
    EXPECT_EQ(_image->GetSprite(), _frames[0]);
    // At double speed five ticks count as ten, which is two sprites on instead of one.
    _animator->SetSpeed(2);
    Frames(5);
    EXPECT_EQ(_animator->CurrentFrame(), 2);
}

TEST_F(AnimatorTest, UnknownStateWarnsOnceByNameAndChangesNothing) {
    _animator->AddFrameState("Wink", _frames, 12);
    _animator->Play("Wink");
    Frames(5);
    // Capturing starts after the valid state is set up, so the two entries counted below come from
    // the three failed calls alone.
    LogCapture log;
    _animator->Play("Heart");
    _animator->Play("Heart");
    _animator->Play("Smirk");
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "\"Heart\""), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "\"Smirk\""), 1);
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(_animator->CurrentState(), "Wink");
    EXPECT_EQ(_animator->CurrentFrame(), 1);
    // Five more ticks reach the next sprite only if the failed calls left the running state's
    // clock alone.
    Frames(5);
    EXPECT_EQ(_animator->CurrentFrame(), 2);  // still running
}

TEST_F(AnimatorTest, TweenStateRunsItsRecipeAndAnotherStateKillsIt) {
    _animator->AddTweenState("Grow", Grow());
    // A single sprite without looping is over after five ticks, so the animator is no longer
    // playing when 30 have passed.
    _animator->AddFrameState("Idle", {_frames[2]}, 12, false);
    _animator->Play("Grow");
    Frames(30);
    EXPECT_NEAR(_node->GetTransform().LocalScale().x, 1.5f, 1e-4f);
    EXPECT_TRUE(_animator->IsPlaying());

    _animator->Play("Idle");
    Frames(30);
    EXPECT_NEAR(_node->GetTransform().LocalScale().x, 1.5f, 1e-4f);  // stopped where it was
    EXPECT_EQ(_image->GetSprite(), _frames[2]);
    EXPECT_FALSE(_animator->IsPlaying());

    _animator->Play("Grow");  // again from the current scale
    // One second is 60 ticks. The two extra keep the check clear of the exact tick on which the
    // tween ends.
    Frames(62);
    EXPECT_NEAR(_node->GetTransform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_FALSE(_animator->IsPlaying());
}

TEST_F(AnimatorTest, StopHoldsTheFrameAndKillsTheTweens) {
    AnimatorState both;
    // Built by hand because this state needs both sprites and a recipe, and one Stop has to halt
    // the two together.
    both.name = "Both";
    both.frames = _frames;
    both.frameRate = 12;
    both.tweens = Grow();
    _animator->AddState(both);
    _animator->Play("Both");
    Frames(6);
    _animator->Stop();
    // Read after stopping, so the comparison shows that the scale stays where Stop left it, about
    // a tenth of the way.
    const float scale = _node->GetTransform().LocalScale().x;
    Frames(30);
    EXPECT_EQ(_animator->CurrentFrame(), 1);
    EXPECT_FLOAT_EQ(_node->GetTransform().LocalScale().x, scale);
    EXPECT_FALSE(_animator->IsPlaying());
}

TEST_F(AnimatorTest, DefaultStatePlaysOnTheFirstFrameUnlessSomethingPlayedBefore) {
    _animator->AddFrameState("Idle", {_frames[0]}, 12);
    _animator->AddFrameState("Wink", {_frames[1]}, 12);
    _animator->SetDefaultState("Idle");
    Frames(1);
    EXPECT_EQ(_animator->CurrentState(), "Idle");

    // A new node is needed, since the first animator has already had its first frame. This one
    // gets its own, even though the scene is running.
    GameObject& other = _scene.CreateObject("Other", _node->Parent());
    Image* image = other.AddComponent<Image>();
    Animator* animator = other.AddComponent<Animator>();
    animator->AddFrameState("Idle", {_frames[0]}, 12);
    animator->AddFrameState("Wink", {_frames[1]}, 12);
    animator->SetDefaultState("Idle");
    animator->Play("Wink");  // set up before its first frame
    Frames(1);
    EXPECT_EQ(animator->CurrentState(), "Wink");
    // The sprite is checked too, because the default state must not replace the picture either.
    EXPECT_EQ(image->GetSprite(), _frames[1]);
}

}  // namespace
