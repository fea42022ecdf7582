/*
 * Checks how tweens that belong to no sequence start, wait, loop and end. The tests make tweens on
 * boxes or a plain variable, step the manager by hand and compare what the setters wrote with
 * values worked out on paper. A tween's value moves when the manager updates or when the tween is
 * completed, so the state between two calls can be checked exactly. Options such as delay, ease
 * and loops are set on the handle before the first update. Most steps are a quarter or half
 * second, which floats hold exactly, so many results are compared with plain equality.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;
using TweenTesting::Box;

namespace {

class TweenTest : public TweenTesting::TweenFixture {};

// Each case stops one frame short, where the tween must be alive and below its end, and then takes
// the last frame. A duration of 0 has no frames before its last, so it stays at 0 until the first
// update and jumps to 10 there.
TEST_F(TweenTest, ReachesItsEndOnTheFrameItsTimeIsUp) {
    struct Case {
        float duration;
        float delta;
        int frames;  // the frame that ends it
    };
    // Float deltas do not add up exactly; 30 sixtieths still end at 0.5 s.
    for (Case c : {Case{0.5f, 1 / 60.0f, 30}, Case{0.75f, 0.25f, 3}, Case{1, 0.1f, 10},
                   Case{0.7f, 0.1f, 7}, Case{0, 0.25f, 1}}) {
        SCOPED_TRACE(c.duration);
        Box target;
        int completed = 0;
        TweenHandle t = Value(target, 10, c.duration).OnComplete([&] { ++completed; });
        Frames(c.frames - 1, c.delta);
        EXPECT_TRUE(t.IsActive());
        EXPECT_LT(target.value, 10);
        Frames(1, c.delta);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(target.value, 10);  // exact
        EXPECT_EQ(completed, 1);
        // The extra frames show that an ended tween does not report completion a second time.
        Frames(2, c.delta);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, FollowsItsEaseFromTheFirstUpdate) {
    TweenHandle linear = Value(box, 10, 1);
    Box other;
    // Made through the manager directly, because the fixture's helper would set a linear ease and
    // hide the default one. At 0.75 s the expected value is 10 * (1 - 0.0625) = 9.375, where a
    // linear tween shows 7.5.
    manager.To(
        &other, [&] { return other.value; }, [&](float v) { other.value = v; }, 10.0f, 1);
    std::vector<float> seen;
    for (int i = 0; i < 3; ++i) {
        manager.Update(0.25f);
        seen.push_back(box.value);
    }
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 5, 7.5f}));
    EXPECT_FLOAT_EQ(linear.Elapsed(), 0.75f);
    EXPECT_FLOAT_EQ(linear.Duration(), 1);
    EXPECT_FLOAT_EQ(other.value, 10 * (1 - 0.25f * 0.25f));  // the default ease is OutQuad
}

TEST_F(TweenTest, CurveEase) {
    // The curve is flat at both ends, so it follows 3t^2 - 2t^3. At t = 0.25 that is 0.1875 -
    // 0.03125 = 0.15625, and at t = 0.5 it is exactly one half.
    Value(box, 8, 1).SetEase(AnimationCurve::EaseInOut(0, 0, 1, 1));
    Frames(1);
    EXPECT_FLOAT_EQ(box.value, 8 * 0.15625f);
    Frames(1);
    EXPECT_FLOAT_EQ(box.value, 4);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    // The delay comes on top of the duration, so the tween ends at 1.5 s, the sixth frame. The
    // second frame lands just on the end of the delay: the start value 6 is read and written back
    // unchanged. One frame later a quarter of the remaining 4 is added, which gives 7, and the
    // elapsed time leaves the delay out.
    TweenHandle t = Value(box, 10, 1).SetDelay(0.5f);
    Frames(1);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(box.writes, 0);
    box.value = 6;  // changed during the delay: the tween starts from here
    Frames(1);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(box.value, 6);
    Frames(1);
    EXPECT_FLOAT_EQ(box.value, 7);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    Frames(3);
    EXPECT_EQ(box.value, 10);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopsByType) {
    struct Case {
        const char* name;
        int count;
        LoopType type;
        std::vector<float> values;  // after each 0.5 s frame, tween 0 -> 1 over 1 s
    };
    // A frame that lands on a loop's end already shows the next loop. At 1 s a restart is back at
    // 0, yoyo turns round at 1, and incremental goes on from 1 to reach 1.5 half a second later.
    // Only the last loop stays on its own end value, which for yoyo is 0 after an even count and 1
    // after an odd one.
    const Case cases[] = {
        {"restart", 2, LoopType::Restart, {0.5f, 0, 0.5f, 1}},
        {"yoyo", 2, LoopType::Yoyo, {0.5f, 1, 0.5f, 0}},
        {"yoyo three", 3, LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
        {"incremental", 3, LoopType::Incremental, {0.5f, 1, 1.5f, 2, 2.5f, 3}},
        {"zero is one", 0, LoopType::Yoyo, {0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box target;
        int completed = 0;
        TweenHandle t =
            Value(target, 1, 1).SetLoops(c.count, c.type).OnComplete([&] { ++completed; });
        std::vector<float> seen;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // Checked before every step, so completion reported at the end of an inner loop would
            // fail here.
            EXPECT_EQ(completed, 0);
            manager.Update(0.5f);
            seen.push_back(target.value);
        }
        EXPECT_EQ(seen, c.values);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilCompleted) {
    int completed = 0;
    TweenHandle t = Value(box, 1, 1).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Frames(405);  // 101.25 s: loop index 101, an odd one, going back
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(box.value, 0.75f);
    EXPECT_EQ(completed, 0);
    // Completing ends the loop in progress, here on its start value.
    t.Complete();
    EXPECT_EQ(box.value, 0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeAndSnapping) {
    box.value = 3;
    // The end value is now an offset from the start: 3 + 2 = 5, with 3.5 after a quarter of the
    // way.
    Value(box, 2, 1).SetRelative();
    Box snapped;
    Value(snapped, 10, 1).SetSnapping(true);
    Frames(1);
    EXPECT_FLOAT_EQ(box.value, 3.5f);
    EXPECT_EQ(snapped.value, 3);  // 2.5 rounds away from zero
    Frames(1);
    EXPECT_EQ(snapped.value, 5);
    Frames(2);
    EXPECT_FLOAT_EQ(box.value, 5);
}

TEST_F(TweenTest, VectorAndColourTweensMoveEveryComponent) {
    box.position = {0, 10};
    box.scale = {1, 1, 1};
    box.color = Color::Black();
    auto pos = manager.To(
        &box, [&] { return box.position; }, [&](Vec2 v) { box.position = v; }, Vec2{4, 0}, 1);
    auto scale = manager.To(
        &box, [&] { return box.scale; }, [&](Vec3 v) { box.scale = v; }, Vec3{3, 0, 5}, 1);
    auto color = manager.To(
        &box, [&] { return box.color; }, [&](Color c) { box.color = c; }, Color::Clear(), 1);
    // These tweens bypass the fixture's helper and would otherwise use the OutQuad default, which
    // is three quarters of the way at half time. Linear makes the values after two frames plain
    // midpoints.
    for (TweenHandle* t : {&pos, &scale, &color}) t->SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(box.position, (Vec2{2, 5}));
    EXPECT_EQ(box.scale, (Vec3{2, 0.5f, 3}));
    EXPECT_EQ(box.color, (Color{0, 0, 0, 0.5f}));
    Frames(2);
    EXPECT_EQ(box.color, Color::Clear());
}

TEST_F(TweenTest, KillAndComplete) {
    int completed = 0;
    TweenHandle killed = Value(box, 10, 1).OnComplete([&] { ++completed; });
    Frames(1);
    killed.Kill();
    Frames(4);
    EXPECT_FLOAT_EQ(box.value, 2.5f);  // left where it was
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(killed.IsActive());

    TweenHandle finished = Value(box, 20, 1).OnComplete([&] { ++completed; });
    Frames(1);
    // Passing true completes the tween before it is dropped, so the end value is written and the
    // callback runs, unlike the plain kill above.
    finished.Kill(true);
    EXPECT_EQ(box.value, 20);
    EXPECT_EQ(completed, 1);

    // Completing during the delay reads the start value first.
    box.value = 1;
    // The end of a relative tween depends on its start value, here 1 + 4 = 5, so completing it has
    // to read the start even though the delay has not passed.
    TweenHandle early = Value(box, 4, 1).SetDelay(5).SetRelative();
    early.Complete();
    EXPECT_EQ(box.value, 5);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    Box other;
    int completed = 0;
    Value(box, 10, 1).OnComplete([&] { ++completed; });
    manager.To(
        &box, [&] { return box.position; }, [&](Vec2 v) { box.position = v; }, Vec2{8, 8}, 1);
    Value(other, 10, 1);
    Frames(1);

    // Both the value tween and the position tween count, since they were made for the same target.
    // The kill takes effect at once: the repeat finds none, and only the other box's tween is left
    // without another update.
    EXPECT_EQ(manager.Kill(&box), 2);
    EXPECT_EQ(manager.Kill(&box), 0);
    EXPECT_FLOAT_EQ(box.value, 2.5f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(manager.ActiveCount(), 1);

    Value(box, 10, 1).OnComplete([&] { ++completed; });
    EXPECT_EQ(manager.Complete(&box), 1);
    EXPECT_EQ(box.value, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(other.value, 2.5f);  // other targets untouched

    EXPECT_EQ(manager.KillAll(), 1);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutWritingOrCompleting) {
    int completed = 0;
    TweenHandle t = Value(box, 10, 1).OnComplete([&] { ++completed; });
    // Still waiting when its target goes, so this covers a tween that has not read its start value
    // yet.
    TweenHandle delayed = Value(box, 10, 1).SetDelay(0.5f);
    Frames(1);
    const int writes = box.writes;
    box.Destroy();
    EXPECT_EQ(manager.ActiveCount(), 2);  // until the next update
    Frames(1);
    EXPECT_EQ(box.writes, writes);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
    // The handle is dead by now, so completing it must not run the callback late.
    t.Complete();
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TargetlessTweensPlay) {
    float value = 0;
    TweenHandle t = manager
                        .To(
                            nullptr, [&] { return value; }, [&](float v) { value = v; }, 2.0f, 1)
                        .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(manager.Kill(nullptr), 0);  // "no target" is not a target to kill by
    Frames(2);
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(t.IsActive());
}

// Covers three kinds of dead handle: one that never had a tween, one whose tween has ended, and
// one whose manager no longer exists. Every setter and control call must be harmless on each of
// them, and queries must report an inactive tween with no elapsed time.
TEST_F(TweenTest, DeadAndEmptyHandlesDoNothing) {
    TweenHandle empty;
    TweenHandle done = Value(box, 1, 0);
    Frames(1);
    std::vector<TweenHandle> handles{empty, done};
    {
        // The inner scope destroys this manager before its handle is used below.
        TweenManager gone;
        handles.push_back(gone.To(
            &box, [&] { return box.value; }, [&](float v) { box.value = v; }, 5.0f, 1));
    }
    const int writes = box.writes;
    for (TweenHandle& h : handles) {
        h.SetEase(Ease::InBack).SetDelay(1).SetLoops(3).SetRelative().SetSnapping(true);
        h.OnComplete([] { FAIL() << "a dead tween completed"; });
        h.Complete();
        h.Kill(true);
        h.Kill();
        EXPECT_FALSE(h.IsActive());
        EXPECT_FALSE(h.IsPlaying());
        EXPECT_EQ(h.Elapsed(), 0);
    }
    // One more update would reveal a tween that one of the calls had brought back to life.
    Frames(1);
    EXPECT_EQ(box.writes, writes);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweens) {
    std::vector<std::string> log;
    TweenHandle next;
    Value(box, 1, 0.5f).OnComplete([&] {
        log.push_back("first done");
        // Made during Update: its clock starts with the next Update.
        next = Value(box, 3, 0.5f).OnComplete([&] { log.push_back("second done"); });
    });
    // The first tween ends on the second frame, and its callback makes the next one during that
    // update. The box still reads 1 afterwards. One frame later the new tween is halfway from 1 to
    // 3, so it reads 2.
    Frames(2);
    EXPECT_EQ(box.value, 1);
    EXPECT_TRUE(next.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(box.value, 2);
    Frames(1);
    EXPECT_EQ(box.value, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "second done"}));

    // A setter that kills its own tween, and one that kills everything.
    Box a, b;
    // Declared before it is assigned, because the setter captures it by reference and uses it only
    // once updates run.
    TweenHandle self;
    self = manager.To(
        &a, [&] { return a.value; },
        [&](float v) {
            a.value = v;
            self.Kill();
        },
        10.0f, 1);
    bool otherCompleted = false;
    manager
        .To(
            &b, [&] { return b.value; },
            [&](float v) {
                b.value = v;
                manager.KillAll();
            },
            10.0f, 1)
        .OnComplete([&] { otherCompleted = true; });
    // Made last, so the setter that kills everything runs before this tween gets its turn in the
    // same update.
    TweenHandle third = Value(box, 0, 1);
    Frames(1);
    const float aValue = a.value;
    Frames(3);
    EXPECT_FALSE(self.IsActive());
    EXPECT_EQ(a.value, aValue);
    EXPECT_FALSE(otherCompleted);
    EXPECT_FALSE(third.IsActive());
    EXPECT_EQ(box.value, 3);  // killed before its first write
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingATargetFromItsOwnCallbackIsSafe) {
    int completed = 0;
    Value(box, 1, 0.25f).OnComplete([&] {
        ++completed;
        // The first tween is already out of the count while its callback runs, so a result of 2
        // would mean it was being completed again. Completing the second runs its callback inside
        // this one, which brings the total to 2 within a single frame.
        EXPECT_EQ(manager.Complete(&box), 1);  // only the second one is still alive
    });
    Value(box, 5, 10).OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(box.value, 5);
}

}  // namespace
