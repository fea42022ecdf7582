/*
 * Drives coroutines through a scheduler on a clock with a fixed step, so waits can be checked to
 * the exact frame. Start runs a routine up to its first wait; each Frame then advances the time
 * and ticks the scheduler, which resumes what is due. Small routines report through references to
 * the test's locals, and a Witness inside them shows when their frames are destroyed. The tests
 * cover waiting, ownership, stopping and routines that await or start others.
 */
#include "engine/core/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"

using namespace Engine;

namespace {

class RoutineTest : public ::testing::Test {
protected:
    // Time is global, so it is set up before each test and put back after it. The fixed step is
    // set first and stays in force through Reset.
    void SetUp() override {
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
    }
    void TearDown() override {
        scheduler.StopEverything();
        Time::SetFixedStep(0);
        Time::Reset();
    }
    void Frame() {
        // The real elapsed time is given as 0; the fixed step supplies the advance. Time moves
        // before the tick, so routines resumed in this frame see its new time.
        Time::BeginFrame(0);
        scheduler.Tick();
    }
    RoutineScheduler scheduler;
};

struct Owner : Object {
    void Destroy() { MarkDestroyed(); }
};

// Sets a flag when destroyed: shows a routine's locals are cleaned up.
struct Witness {
    // The flag must outlive the routine's frame. The scheduler belongs to the fixture and outlasts
    // a test's locals, so a test using this has to see its routine ended before it returns.
    bool* destroyed;
    ~Witness() { *destroyed = true; }
};

Routine Steps(std::vector<std::string>& log) {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitSeconds(0.5);
    log.push_back("end");
}

TEST_F(RoutineTest, RunsToItsFirstWaitInsideStart) {
    std::vector<std::string> log;
    RoutineHandle h = scheduler.Start(Steps(log));
    EXPECT_EQ(log, std::vector<std::string>{"start"});
    EXPECT_TRUE(scheduler.IsRunning(h));
    Frame();
    EXPECT_EQ(log.back(), "frame");
    // The half second counts from the first frame, so about 30 more are needed. The limit of 40
    // makes a routine that never ends fail the test rather than hang it.
    for (int i = 0; i < 40 && scheduler.IsRunning(h); ++i) Frame();
    EXPECT_EQ(log.back(), "end");
    EXPECT_FALSE(scheduler.IsRunning(h));
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

// A resumedFrame of 0 also means "not resumed yet", which the loops in the tests rely on; the
// first frame after a Reset counts as 1.
Routine WaitThenRecord(double seconds, std::uint64_t& resumedFrame, double& resumedTime) {
    co_await WaitSeconds(seconds);
    resumedFrame = Time::FrameCount();
    resumedTime = Time::GameTime();
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameReachingTheTime) {
    struct Case {
        double seconds;
        std::uint64_t frame;
    };
    // Fixed step 1/60: 0.75 s is reached exactly at frame 45.
    for (Case c :
         {Case{0.75, 45}, Case{0.5, 30}, Case{0.01, 1}, Case{0.0, 1}, Case{1.0 / 60.0, 1}}) {
        SCOPED_TRACE(c.seconds);
        // Restarts the frame count for each case, so the expected frames count from that case's
        // own start: 0.5 s at 60 steps a second is frame 30. Even a wait of 0 s takes one frame.
        Time::Reset();
        std::uint64_t frame = 0;
        double time = 0;
        scheduler.Start(WaitThenRecord(c.seconds, frame, time));
        for (int i = 0; i < 100 && frame == 0; ++i) Frame();
        EXPECT_EQ(frame, c.frame);
        EXPECT_GE(time + 1e-6, c.seconds);
    }
}

TEST_F(RoutineTest, WaitSecondsFollowsTheTimeScale) {
    Time::SetTimeScale(0.5f);
    std::uint64_t frame = 0;
    double time = 0;
    scheduler.Start(WaitThenRecord(0.5, frame, time));
    for (int i = 0; i < 100 && frame == 0; ++i) Frame();
    // At half scale a frame adds 1/120 s of game time, so half a second takes 60 frames instead of
    // 30.
    EXPECT_EQ(frame, 60u);
}

Routine UntilFlag(const bool& flag, int& tests, bool& done) {
    co_await WaitUntil([&flag, &tests] {
        ++tests;
        return flag;
    });
    done = true;
}

TEST_F(RoutineTest, WaitUntilTestsOncePerFrameFromTheNextFrame) {
    bool flag = true;  // already true: still waits for the next frame
    int tests = 0;
    bool done = false;
    scheduler.Start(UntilFlag(flag, tests, done));
    EXPECT_EQ(tests, 0);
    EXPECT_FALSE(done);
    // Cleared before any frame has run: had Start looked at the flag while it was true, the
    // routine would already be done.
    flag = false;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(tests, 3);
    flag = true;
    Frame();
    EXPECT_EQ(tests, 4);
    EXPECT_TRUE(done);
}

// Never returns, so its Witness can go only when the routine's frame is destroyed from outside.
Routine Forever(bool* destroyed, int& resumes) {
    Witness w{destroyed};
    for (;;) {
        co_await NextFrame();
        ++resumes;
    }
}

TEST_F(RoutineTest, OwnerDestroyedMeansNoResumeAndLocalsDestroyed) {
    Owner owner;
    bool destroyed = false;
    int resumes = 0;
    scheduler.Start(Forever(&destroyed, resumes), &owner);
    Frame();
    EXPECT_EQ(resumes, 1);
    // Only marks the owner; the object itself is still in scope. The scheduler must see the mark
    // and drop the routine instead of resuming it.
    owner.Destroy();
    Frame();
    Frame();
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(scheduler.RunningCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndStopAllByOwner) {
    Owner a, b;
    bool da = false, db = false, dc = false;
    int ra = 0, rb = 0, rc = 0;
    RoutineHandle ha = scheduler.Start(Forever(&da, ra), &a);
    scheduler.Start(Forever(&db, rb), &b);
    scheduler.Start(Forever(&dc, rc), &b);
    scheduler.Stop(ha);
    EXPECT_TRUE(da);  // stopped outside a frame: gone at once
    Frame();
    scheduler.StopAll(&b);
    EXPECT_TRUE(db && dc);
    Frame();
    // The first routine was stopped before any frame, so it never resumed; the other two had
    // exactly one frame before StopAll.
    EXPECT_EQ(ra, 0);
    EXPECT_EQ(rb, 1);
    EXPECT_EQ(rc, 1);
    scheduler.Stop(ha);  // stopping twice is harmless
}

// The handle is taken by reference because Start returns it only after the routine has reached its
// first wait. It is read after that wait, when the caller has stored it.
Routine StopsItself(RoutineScheduler& s, RoutineHandle& self, bool* destroyed, int& after) {
    Witness w{destroyed};
    co_await NextFrame();
    s.Stop(self);
    ++after;  // runs on to the next wait, then never resumes
    co_await NextFrame();
    ++after;
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
    RoutineHandle self;
    bool destroyed = false;
    int after = 0;
    self = scheduler.Start(StopsItself(scheduler, self, &destroyed, after));
    Frame();
    Frame();
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(scheduler.IsRunning(self));
}

Routine Child(std::vector<std::string>& log, bool* destroyed) {
    Witness w{destroyed};
    log.push_back("child start");
    co_await NextFrame();
    log.push_back("child end");
}

Routine Parent(std::vector<std::string>& log, bool* childDestroyed) {
    log.push_back("parent start");
    // The child's start is logged inside the parent's Start, so awaiting runs the child to its own
    // first wait without costing a frame.
    co_await Child(log, childDestroyed);
    log.push_back("parent after child");
    co_await Child(log, childDestroyed);  // finishes after one more frame
    log.push_back("parent end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAStep) {
    std::vector<std::string> log;
    bool childDestroyed = false;
    RoutineHandle h = scheduler.Start(Parent(log, &childDestroyed));
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start"}));
    Frame();
    // The parent goes on in the same frame the child ends.
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end",
                                             "parent after child", "child start"}));
    // Set by the first child; the second has started but is still waiting. Both share this flag,
    // and nothing clears it.
    EXPECT_TRUE(childDestroyed);
    Frame();
    EXPECT_EQ(log.back(), "parent end");
    EXPECT_FALSE(scheduler.IsRunning(h));
}

TEST_F(RoutineTest, StoppingAParentDestroysTheAwaitedChild) {
    std::vector<std::string> log;
    bool childDestroyed = false;
    RoutineHandle h = scheduler.Start(Parent(log, &childDestroyed));
    scheduler.Stop(h);
    EXPECT_TRUE(childDestroyed);
    Frame();
    // Only the two start lines are there: neither the child nor the parent went on after the stop.
    EXPECT_EQ(log.size(), 2u);
}

// Has no wait, so it is finished by the time Start returns; co_return is what makes it a
// coroutine.
Routine Immediate(int& ran) {
    ++ran;
    co_return;
}

Routine Spawner(RoutineScheduler& s, int& ran) {
    co_await NextFrame();
    // Both are started while the scheduler is in the middle of its tick, so the tick must cope
    // with new routines. With the one run before, the count comes to 3.
    s.Start(Immediate(ran));
    s.Start(Immediate(ran));
}

TEST_F(RoutineTest, StartingInsideAFrameAndFinishingAtOnce) {
    int ran = 0;
    RoutineHandle h = scheduler.Start(Immediate(ran));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(scheduler.IsRunning(h));
    scheduler.Start(Spawner(scheduler, ran));
    Frame();
    EXPECT_EQ(ran, 3);
    Frame();
    EXPECT_EQ(scheduler.RunningCount(), 0u);
    // An empty Routine has nothing to run, and Start answers with an invalid handle.
    EXPECT_FALSE(scheduler.Start(Routine()).IsValid());
}

TEST_F(RoutineTest, AnUnstartedRoutineFreesItsFrame) {
    bool destroyed = false;
    int resumes = 0;
    { Routine r = Forever(&destroyed, resumes); }
    // The frame never ran, so the witness was never built.
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(resumes, 0);
}

}  // namespace
