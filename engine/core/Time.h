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
    // since the previous frame (ignored in fixed-step mode).
    static void BeginFrame(float realDelta);
    // Back to time zero, scale 1, frame 0; keeps the fixed step.
    static void Reset();
};

}  // namespace Engine
