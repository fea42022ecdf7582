// When a scene may let its frame loop sleep: nothing pending reads as
// "never" (only input wakes it), a timed routine wait as its time left, and
// anything that moves by itself as "now".
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/scene/Canvas.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

using namespace Engine;

namespace {

class Mover : public Component {
public:
    bool moving = false;
    // Stands in for a component that moves by itself; a true result should bring the wake time
    // down to 0.
    bool NeedsFrames() const override { return moving; }
};

Routine WaitThenStop(double seconds) {
    co_await WaitSeconds(seconds);
}
Routine EveryFrame() {
    for (;;) co_await NextFrame();
}
// Global so that the captureless condition below can read it; SetUp clears it for each test.
bool gFlag = false;
Routine UntilFlag() {
    co_await WaitUntil([] { return gFlag; });
}

// Members are public because the lambdas in the case table reach them through an IdleTest&, which
// protected access would not allow.
class IdleTest : public ::testing::Test {
public:
    void SetUp() override {
        // With a fixed step, Frame(0) still advances the clock by 0.1 s, so a 2 s wait has 1.9
        // left after one frame and 1.8 after two.
        Time::SetFixedStep(0.1f);
        Time::Reset();
        gFlag = false;
        node = &scene.CreateObject("Node");
        mover = node->AddComponent<Mover>();
        scene.SetTweens(&tweens);
    }
    void TearDown() override { Time::SetFixedStep(0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(0);
    }
    double Wake() const { return scene.SecondsUntilWake(); }

    Scene scene;
    TweenManager tweens;
    GameObject* node = nullptr;
    Mover* mover = nullptr;
};

TEST_F(IdleTest, WhatKeepsFramesComing) {
    struct Case {
        const char* name;
        std::function<void(IdleTest&)> make;
        double first, second;  // after the next frame, and the one after
    };
    const double never = INFINITY;
    const Case cases[] = {
        {"nothing", [](IdleTest&) {}, never, never},
        {"a timed wait", [](IdleTest& t) { t.mover->StartRoutine(WaitThenStop(2)); }, 1.9, 1.8},
        {"a per-frame routine", [](IdleTest& t) { t.mover->StartRoutine(EveryFrame()); }, 0, 0},
        {"a condition (state only)", [](IdleTest& t) { t.mover->StartRoutine(UntilFlag()); }, never,
         never},
        {"a component moving", [](IdleTest& t) { t.mover->moving = true; }, 0, 0},
        {"a disabled component moving",
         [](IdleTest& t) {
             // Moving alone would give 0, so a result of never shows that a disabled component is
             // not counted.
             t.mover->moving = true;
             t.mover->SetEnabled(false);
         },
         never, never},
        {"a tween",
         [](IdleTest& t) {
             t.tweens.To(
                 t.mover, [] { return 0.0f; }, [](float) {}, 1.0f, 3);
         },
         0, 0},
        // Laid out in the next frame, which is a change: one frame more.
        {"a layout change",
         [](IdleTest& t) {
             t.node->GetRectTransform()->SetSizeDelta({5, 5});
         },
         0, never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs the fixture by hand so that each case gets a new node, a new mover and a restarted
        // clock; the scene and the tween manager stay the same.
        TearDown();
        SetUp();
        // Creating the node is itself a change, so a few frames pass for it to settle before the
        // wake time can read as never.
        Frames(3);
        EXPECT_TRUE(std::isinf(Wake()));
        c.make(*this);
        for (double expected : {c.first, c.second}) {
            Frames(1);
            // The difference of two infinities is NaN, so never is checked by kind and only finite
            // times are compared with a tolerance.
            if (std::isinf(expected))
                EXPECT_TRUE(std::isinf(Wake())) << Wake();
            else
                EXPECT_NEAR(Wake(), expected, 1e-6);
        }
        // The scene and tweens outlive the case, so what it started has to go, or the next case
        // would not begin from never.
        node->GetScene().Destroy(node);
        tweens.KillAll();
    }
}

TEST_F(IdleTest, ATimedWaitCountsDownAndEndsInTheFrameThatReachesIt) {
    mover->StartRoutine(WaitThenStop(0.5));
    Frames(2);
    // Two steps of 0.1 s are gone from 0.5; the three frames that follow use up the remaining 0.3.
    EXPECT_NEAR(Wake(), 0.3, 1e-6);
    Frames(3);  // resumes and finishes: one settling frame, then nothing
    EXPECT_EQ(Wake(), 0);
    Frames(1);
    EXPECT_TRUE(std::isinf(Wake()));
}

TEST_F(IdleTest, AConditionMetWakesItsRoutineAtTheNextFrame) {
    mover->StartRoutine(UntilFlag());
    Frames(3);
    // An unmet condition has no time at which it is due, so it does not keep frames coming; it is
    // looked at when a frame runs for another reason.
    EXPECT_TRUE(std::isinf(Wake()));
    gFlag = true;  // what a handler does in a frame that input woke
    Frames(1);
    EXPECT_EQ(Wake(), 0);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST(SleepTest, SleptTimeCountsInFullAndAHitchIsClamped) {
    Time::SetFixedStep(0);
    Time::Reset();
    struct Case {
        float real, slept, advances;
    };
    // Slept time counts in full and the rest is capped at 0.25: of 3.5 s with 3 slept, the other
    // 0.5 becomes 0.25, giving 3.25. Slept time above the real time is cut to it, so 1 s with 5
    // slept advances by 1.
    for (const Case c : {Case{0.016f, 0, 0.016f}, Case{2, 0, 0.25f}, Case{3, 2.9f, 3},
                         Case{3.5f, 3, 3.25f}, Case{1, 5, 1}}) {
        // The clock runs on from case to case, so the advance is measured as a difference.
        const double before = Time::GameTime();
        Time::BeginFrame(c.real, c.slept);
        EXPECT_NEAR(Time::GameTime() - before, c.advances, 1e-5) << c.real << " " << c.slept;
    }
}

TEST(SleepTest, HowLongTheLoopMaySleep) {
    struct Case {
        const char* name;
        double wake;
        float scale, fixedStep;
        double sleep;
    };
    const double never = INFINITY;
    // The wake time is in game seconds and the sleep in real ones: 0.3 at half speed takes 0.6.
    // The limit of 1 passed below caps each result, also when frozen time would never reach the
    // wait. Under a fixed step only frames move time, so a pending wait allows no sleep.
    const Case cases[] = {
        {"due now", 0, 1, 0, 0},
        {"nothing pending", never, 1, 0, 1},
        {"a wait in 0.3 s", 0.3, 1, 0, 0.3},
        {"a wait past the net", 5, 1, 0, 1},
        {"half speed", 0.3, 0.5f, 0, 0.6},
        {"time frozen", 0.3, 0, 0, 1},
        {"fixed step, a wait", 0.3, 1, 0.1f, 0},
        {"fixed step, nothing", never, 1, 0.1f, 1},
    };
    for (const Case& c : cases) {
        Time::SetFixedStep(c.fixedStep);
        Time::SetTimeScale(c.scale);
        EXPECT_NEAR(Time::SleepBeforeNextFrame(c.wake, 1), c.sleep, 1e-9) << c.name;
    }
    // Scale and step are static, so they are put back for the tests that run later.
    Time::SetTimeScale(1);
    Time::SetFixedStep(0);
}

TEST(CanvasAspectTest, KeepsTheReferenceShapeCentredInAnyScreen) {
    struct Case {
        Vec2 screen;
        Rect world;  // pixels, y up
    };
    // The reference shape is 1080:1920, or 0.5625 wide per unit of height. On 1200x400 the height
    // limits it: 400 * 0.5625 = 225 wide, with (1200 - 225) / 2 = 487.5 left on each side. On
    // 1080x2400 the width limits it, leaving 240 below and above.
    const Case cases[] = {
        {{540, 960}, {0, 0, 540, 960}},
        {{1200, 400}, {487.5f, 0, 225, 400}},
        {{1080, 2400}, {0, 240, 1080, 1920}},
        {{800, 700}, {203.125f, 0, 393.75f, 700}},
    };
    for (const Case& c : cases) {
        Scene scene;
        GameObject& node = scene.CreateObject("Canvas");
        Canvas* canvas = node.AddComponent<Canvas>();
        canvas->SetReferenceResolution({1080, 1920});
        canvas->SetKeepReferenceAspect(true);
        canvas->SetScreenSize(c.screen);
        const Rect r = node.GetRectTransform()->WorldRect();
        EXPECT_NEAR(r.x, c.world.x, 1e-3) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(r.y, c.world.y, 1e-3);
        EXPECT_NEAR(r.width, c.world.width, 1e-3);
        EXPECT_NEAR(r.height, c.world.height, 1e-3);
        // Width() is in canvas units, so it stays at the reference width whatever the screen size.
        EXPECT_FLOAT_EQ(canvas->Width(), 1080);
    }
}

}  // namespace
