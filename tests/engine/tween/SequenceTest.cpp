#include "engine/tween/Sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenManager.h"
#include "tests/engine/tween/TweenTestSupport.h"

using namespace Engine;
using TweenTesting::Box;

namespace {

class TweenSequenceTest : public TweenTesting::TweenFixture {
protected:
    // Values of box after each frame of `delta`.
    std::vector<float> Trace(int frames, float delta) {
        std::vector<float> seen;
        for (int i = 0; i < frames; ++i) {
            manager.Update(delta);
            seen.push_back(box.value);
        }
        return seen;
    }
    std::vector<std::string> log;
    std::function<void()> Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(TweenSequenceTest, AppendedTweensOfOneValueChain) {
    SequenceHandle seq = manager.CreateSequence();
    seq.Append(Value(box, 1, 1).OnComplete(Note("a")))
        .Append(Value(box, 3, 1).OnComplete(Note("b")))  // starts from 1, read when a is done
        .OnComplete(Note("sequence"));
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    EXPECT_EQ(manager.ActiveCount(), 3);
    EXPECT_EQ(Trace(3, 0.5f), (std::vector<float>{0.5f, 1, 2}));
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(Trace(1, 0.5f), (std::vector<float>{3}));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "sequence"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, JoinInsertAndIntervalsPlaceTweens) {
    Box a, b, g, c, e, f;
    SequenceHandle seq = manager.CreateSequence();
    seq.Append(Value(a, 1, 1))          // 0 .. 1
        .Join(Value(b, 1, 0.5f))        // with a: 0 .. 0.5
        .AppendInterval(0.5f)           // nothing until 1.5
        .Join(Value(g, 1, 0.5f))        // an interval is no tween: with b, 0 .. 0.5
        .Append(Value(c, 1, 1))         // 1.5 .. 2.5
        .Insert(0.25f, Value(e, 1, 1))  // 0.25 .. 1.25
        .Join(Value(f, 1, 0.5f));       // with e: 0.25 .. 0.75
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    struct Expect {
        const char* name;
        const Box* box;
        float atHalf, atOneAndThreeQuarters;
    };
    const Expect expects[] = {{"a", &a, 0.5f, 1},  {"b", &b, 1, 1},     {"g", &g, 1, 1},
                              {"c", &c, 0, 0.25f}, {"e", &e, 0.25f, 1}, {"f", &f, 0.5f, 1}};
    Frames(2);
    for (const Expect& x : expects) EXPECT_FLOAT_EQ(x.box->value, x.atHalf) << x.name;
    Frames(5);
    for (const Expect& x : expects) {
        EXPECT_FLOAT_EQ(x.box->value, x.atOneAndThreeQuarters) << x.name;
    }
    EXPECT_TRUE(seq.IsActive());
    Frames(3);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(c.value, 1);
}

TEST_F(TweenSequenceTest, DelaysCountInsideTheSequence) {
    SequenceHandle seq = manager.CreateSequence();
    seq.Append(Value(box, 1, 1)).Append(Value(box, 3, 1).SetDelay(0.5f)).SetDelay(0.5f);
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    // Sequence clock: a plays 0.5 .. 1.5, b waits until 2 and then reads 1.
    EXPECT_EQ(Trace(12, 0.25f),
              (std::vector<float>{0, 0, 0.25f, 0.5f, 0.75f, 1, 1, 1, 1.5f, 2, 2.5f, 3}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, TweensOfferedAfterTheFirstUpdatePlayOnTheirOwn) {
    enum class Way { Append, Join, Insert };
    for (Way way : {Way::Append, Way::Join, Way::Insert}) {
        SCOPED_TRACE(static_cast<int>(way));
        Box held, late;
        SequenceHandle seq = manager.CreateSequence();
        seq.Append(Value(held, 1, 1));
        Frames(1);
        TweenHandle t = Value(late, 1, 1);
        if (way == Way::Append) seq.Append(t);
        if (way == Way::Join) seq.Join(t);
        if (way == Way::Insert) seq.Insert(0, t);
        Frames(1);  // its clock runs from the moment it was made
        EXPECT_FLOAT_EQ(late.value, 0.25f);
        EXPECT_FLOAT_EQ(seq.Duration(), 1);
        seq.Complete();
        EXPECT_EQ(held.value, 1);
        EXPECT_FLOAT_EQ(late.value, 0.25f);  // not held, not completed
        EXPECT_TRUE(t.IsActive());
        Frames(3);
        EXPECT_EQ(late.value, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenSequenceTest, EmptySequenceIsDroppedAtItsFirstUpdate) {
    SequenceHandle seq = manager.CreateSequence();
    seq.OnComplete(Note("sequence"));
    EXPECT_TRUE(seq.IsActive());
    Frames(1);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(manager.ActiveCount(), 0);

    // The way a node's animation set plays: joined later, so on its own.
    TweenHandle t = Value(box, 1, 1).SetLoops(-1, LoopType::Yoyo);
    seq.Join(t);
    Frames(1);
    seq.Complete();
    seq.Kill(true);
    seq.Kill();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(box.value, 0.25f);
    EXPECT_FLOAT_EQ(seq.Duration(), 0);

    // Only an interval: not empty, a timer.
    SequenceHandle timer = manager.CreateSequence();
    timer.AppendInterval(0.5f).OnComplete(Note("timer"));
    Frames(1);
    EXPECT_TRUE(log.empty());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"timer"}));
}

TEST_F(TweenSequenceTest, CompleteJumpsHeldTweensToTheirEnds) {
    Box other;
    SequenceHandle seq = manager.CreateSequence();
    TweenHandle a = Value(box, 5, 1).OnComplete(Note("a"));
    TweenHandle b = manager.To(
        &box, [&] { return box.position; }, [&](Vec2 v) { box.position = v; }, Vec2{2, 2}, 1);
    TweenHandle yoyo = Value(other, 9, 0.5f).SetLoops(2, LoopType::Yoyo).OnComplete(Note("yoyo"));
    seq.Append(a).Join(b.SetDelay(0.5f)).Append(yoyo).OnComplete(Note("sequence"));
    Frames(1);
    EXPECT_EQ(manager.ActiveCount(), 4);
    seq.Complete();
    EXPECT_EQ(box.value, 5);
    EXPECT_EQ(box.position, (Vec2{2, 2}));
    EXPECT_EQ(other.value, 0);  // started and played there and back
    EXPECT_EQ(log, (std::vector<std::string>{"a", "yoyo", "sequence"}));
    for (const TweenHandle& t : {a, b, yoyo}) EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(seq.IsActive());
    seq.Complete();
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenSequenceTest, KillingATargetStopsOnlyItsHeldTweens) {
    Box other, doomed;
    SequenceHandle seq = manager.CreateSequence();
    seq.Join(Value(box, 1, 1).OnComplete(Note("box")))
        .Join(Value(other, 1, 1))
        .Join(Value(doomed, 1, 1))
        .Append(Value(other, 2, 0.5f))
        .OnComplete(Note("sequence"));
    Frames(1);
    EXPECT_EQ(manager.Kill(&box), 1);
    doomed.Destroy();
    const int doomedWrites = doomed.writes;
    Frames(3);
    EXPECT_FLOAT_EQ(box.value, 0.25f);  // left where it was
    EXPECT_EQ(doomed.writes, doomedWrites);
    EXPECT_EQ(other.value, 1);
    EXPECT_EQ(manager.Complete(&other), 2);  // both of other's held tweens
    EXPECT_EQ(other.value, 2);
    EXPECT_TRUE(seq.IsActive());  // the timeline still runs to its end
    Frames(2);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(log, (std::vector<std::string>{"sequence"}));
}

TEST_F(TweenSequenceTest, AFinishedHeldTweenStopsWriting) {
    SequenceHandle seq = manager.CreateSequence();
    seq.Append(Value(box, 1, 0.5f)).AppendInterval(1);
    Frames(2);
    EXPECT_EQ(box.value, 1);
    box.value = 7;  // someone else takes the value over while the sequence runs on
    Frames(2);
    EXPECT_EQ(box.value, 7);
    EXPECT_TRUE(seq.IsActive());
}

TEST_F(TweenSequenceTest, KillLeavesHeldTweensWhereTheyAre) {
    SequenceHandle seq = manager.CreateSequence();
    TweenHandle t = Value(box, 1, 1).OnComplete(Note("t"));
    seq.Append(t).OnComplete(Note("sequence"));
    Frames(1);
    seq.Kill();
    Frames(4);
    EXPECT_FLOAT_EQ(box.value, 0.25f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenSequenceTest, LoopsReplayTheTimeline) {
    struct Case {
        const char* name;
        LoopType type;
        std::vector<float> values;
    };
    // Half a second of nothing, then two chained tweens of one value,
    // 0 -> 1 -> 2, one second each; frames of 0.5 s. On a restart both go
    // back, and the earlier one's start value must win.
    const std::vector<float> restart{0, 0.5f, 1, 1.5f, 0, 0, 0.5f, 1, 1.5f, 2};
    const Case cases[] = {
        {"restart", LoopType::Restart, restart},
        {"yoyo", LoopType::Yoyo, {0, 0.5f, 1, 1.5f, 2, 1.5f, 1, 0.5f, 0, 0}},
        {"incremental plays as restart", LoopType::Incremental, restart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.value = 0;
        log.clear();
        SequenceHandle seq = manager.CreateSequence();
        seq.AppendInterval(0.5f)
            .Append(Value(box, 1, 1).OnComplete(Note("first")))
            .Append(Value(box, 2, 1))
            .SetLoops(2, c.type)
            .OnComplete(Note("sequence"));
        EXPECT_EQ(Trace(10, 0.5f), c.values);
        EXPECT_FALSE(seq.IsActive());
        // Held callbacks run once, the first time their tween ends.
        EXPECT_EQ(log, (std::vector<std::string>{"first", "sequence"}));
    }
}

TEST_F(TweenSequenceTest, AFrameOverALoopEndFinishesThatLoopFirst) {
    SequenceHandle seq = manager.CreateSequence();
    seq.Append(Value(box, 1, 1).OnComplete(Note("a"))).SetLoops(2);
    Frames(2, 0.75f);  // 1.5 s: the first loop ended inside this frame
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FLOAT_EQ(box.value, 0.5f);
}

TEST_F(TweenSequenceTest, EndlessSequenceCompletesTheLoopInProgress) {
    SequenceHandle seq = manager.CreateSequence();
    seq.Append(Value(box, 1, 1)).SetLoops(-1, LoopType::Yoyo);
    EXPECT_EQ(Trace(6, 0.5f), (std::vector<float>{0.5f, 1, 0.5f, 0, 0.5f, 1}));
    Frames(1);  // 3.5 s: loop index 3 runs backwards
    seq.Complete();
    EXPECT_EQ(box.value, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenSequenceTest, CallbacksInsideASequenceMayKillIt) {
    Box other;
    SequenceHandle seq = manager.CreateSequence();
    seq.Append(Value(box, 1, 0.5f).OnComplete([&] {
           seq.Kill();
           manager.To(
               &other, [&] { return other.value; }, [&](float v) { other.value = v; }, 4.0f, 0);
       }))
        .Append(Value(box, 9, 1))
        .OnComplete(Note("sequence"));
    Frames(2);
    EXPECT_EQ(box.value, 1);  // the second tween never began
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(other.value, 0);
    Frames(1);
    EXPECT_EQ(other.value, 4);
    Frames(4);
    EXPECT_EQ(box.value, 1);
    EXPECT_TRUE(log.empty());
}

// Many small frames through every stretch of a timeline: most frames show
// only the tween playing then, so this checks that the others still start,
// finish and rewind where they should, forwards and backwards.
TEST_F(TweenSequenceTest, SmallFramesFollowTheTimelineExactly) {
    // 0..1 a: 0 -> 1; 1..1.5 nothing; 1.5..2.5 b: 1 -> 3, together with c
    // (a second box) from 2 to 2.5 in the joined case.
    auto expected = [](double t) {
        if (t <= 1) return t;
        if (t <= 1.5) return 1.0;
        return 1 + 2 * std::min(1.0, t - 1.5);
    };
    struct Case {
        const char* name;
        LoopType type;
        bool joined;
    };
    const Case cases[] = {
        {"restart", LoopType::Restart, false},
        {"yoyo", LoopType::Yoyo, false},
        {"yoyo, two playing at once", LoopType::Yoyo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box other;
        box.value = 0;
        SequenceHandle seq = manager.CreateSequence();
        seq.Append(Value(box, 1, 1)).AppendInterval(0.5f).Append(Value(box, 3, 1));
        if (c.joined) seq.Insert(2, Value(other, 1, 0.5f));
        seq.SetLoops(3, c.type);
        const double length = 2.5, delta = 0.03125;  // exact in binary
        for (int frame = 1; frame * delta < 3 * length; ++frame) {
            manager.Update(static_cast<float>(delta));
            const double time = frame * delta;
            const int loop = static_cast<int>(time / length);
            double local = time - loop * length;
            if (c.type == LoopType::Yoyo && loop % 2 == 1) local = length - local;
            ASSERT_NEAR(box.value, expected(local), 1e-5) << "at " << time;
            if (c.joined) {
                ASSERT_NEAR(other.value, std::clamp((local - 2) * 2, 0.0, 1.0), 1e-5)
                    << "at " << time;
            }
        }
        manager.Update(1);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_FLOAT_EQ(box.value, 3);  // three loops end forwards either way
    }
}

// The sequence's own delay and loops may change while it plays.
TEST_F(TweenSequenceTest, ChangingASequencesTimingWhilePlayingTakesEffect) {
    struct Case {
        const char* name;
        int framesBefore;
        std::function<void(SequenceHandle&)> change;
        std::vector<float> values;  // frames of 0.25 s after the change
    };
    // Two chained tweens of one value, 0 -> 1 -> 2, a second each.
    const Case cases[] = {
        // At 0.5 s: waits until 1 s, then starts over.
        {"a later start", 2, [](SequenceHandle& s) { s.SetDelay(1); }, {0.5f, 0, 0.25f, 0.5f}},
        // At 2.5 s, halfway into the second loop, which now plays backwards:
        // the second tween is shown first, then the first at its end.
        {"yoyo in the second loop",
         10,
         [](SequenceHandle& s) { s.SetLoops(2, LoopType::Yoyo); },
         {1, 1, 0.75f, 0.5f, 0.25f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box.value = 0;
        SequenceHandle seq = manager.CreateSequence();
        seq.Append(Value(box, 1, 1)).Append(Value(box, 2, 1)).SetLoops(2);
        Trace(c.framesBefore, 0.25f);
        c.change(seq);
        EXPECT_EQ(Trace(static_cast<int>(c.values.size()), 0.25f), c.values);
        seq.Kill();
    }
}

// A held tween's timing may still change once its sequence plays.
TEST_F(TweenSequenceTest, ChangingAHeldTweensDelayMovesItOnTheTimeline) {
    SequenceHandle seq = manager.CreateSequence();
    TweenHandle late = Value(box, 1, 1);
    seq.Append(late);
    Frames(1);  // 0.25 s
    EXPECT_FLOAT_EQ(box.value, 0.25f);
    late.SetDelay(1);
    EXPECT_FLOAT_EQ(seq.Duration(), 2);
    Frames(4);  // 1.25 s: a quarter of the way again
    EXPECT_FLOAT_EQ(box.value, 0.25f);
    Frames(3);
    EXPECT_EQ(box.value, 1);
    EXPECT_FALSE(seq.IsActive());
}

// Killing the tween that plays now leaves the others to play on.
TEST_F(TweenSequenceTest, KillingThePlayingTweenLetsTheNextOneStart) {
    Box other;
    SequenceHandle seq = manager.CreateSequence();
    TweenHandle first = Value(box, 1, 1);
    seq.Append(first).Append(Value(other, 1, 1));
    Frames(2);
    first.Kill();
    Frames(1);
    EXPECT_FLOAT_EQ(box.value, 0.5f);
    EXPECT_EQ(other.value, 0);
    Frames(3);  // 1.5 s
    EXPECT_FLOAT_EQ(box.value, 0.5f);
    EXPECT_FLOAT_EQ(other.value, 0.5f);
    EXPECT_EQ(manager.ActiveCount(), 2);  // the sequence and other's tween
}

}  // namespace
