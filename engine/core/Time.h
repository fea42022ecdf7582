#pragma once
// Game time for the frame loop: scaled game time, delta time, time scale and
// a fixed-step mode in which every frame lasts exactly the same real time.

#include <cstdint>

namespace Engine {

class Time {
public:
    // Scaled seconds since the start (or the last Reset).
    static double GameTime();
    // Scaled seconds of this frame.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static double UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Frames begun since the start; the first frame is 1.
    static std::uint64_t FrameCount();

    // Every frame lasts exactly `step` real seconds; 0 turns it off.
    static void SetFixedStep(float step);
    static float FixedStep();

    // Called by the frame loop once per frame with the measured real time
    // since the previous frame (ignored in fixed-step mode). A long frame
    // counts as at most a quarter second, but `slept` (the part of it the
    // loop slept on purpose, nothing being pending) counts in full, so that
    // a wait the loop slept through ends on time.
    static void BeginFrame(float realDelta, float slept = 0);

    // How long a frame loop may sleep before its next frame, in real seconds
    // (0: run it at once), given the game seconds until the scene wants a
    // frame (Scene::SecondsUntilWake). Never more than maxSleep, the net
    // under a missed wake-up. In fixed-step mode game time moves only with
    // frames, so a timed wait is run to in frames.
    static double SleepBeforeNextFrame(double wakeGameSeconds, double maxSleep);
    // Back to time zero, scale 1, frame 0; keeps the fixed step.
    static void Reset();
};

}  // namespace Engine
