/*
 * Keeps one clock for the whole program, which advances only when BeginFrame is called. That call
 * turns measured time into a real and a scaled delta and adds them to two running totals, so the
 * getters give the same answers until the next frame. SleepBeforeNextFrame reads the same scale
 * and fixed step to turn a wait in game time into real seconds.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
struct TimeState {
    double gameTime = 0;
    double unscaledTime = 0;
    float delta = 0;
    float unscaledDelta = 0;
    float scale = 1;
    float fixedStep = 0;
    std::uint64_t frame = 0;
};
TimeState& State() {
    static TimeState state;
    return state;
}
// A hitch (debugger, window drag) must not make the game jump ahead.
constexpr float kMaxRealDelta = 0.25f;
}  // namespace

double Time::GameTime() {
    return State().gameTime;
}
float Time::DeltaTime() {
    return State().delta;
}
float Time::UnscaledDeltaTime() {
    return State().unscaledDelta;
}
double Time::UnscaledTime() {
    return State().unscaledTime;
}
float Time::TimeScale() {
    return State().scale;
}
void Time::SetTimeScale(float scale) {
    // With 0.0f as the first argument, a NaN also ends up as 0.
    State().scale = std::max(0.0f, scale);
}
std::uint64_t Time::FrameCount() {
    return State().frame;
}
void Time::SetFixedStep(float step) {
    State().fixedStep = std::max(0.0f, step);
}
float Time::FixedStep() {
    return State().fixedStep;
}

void Time::BeginFrame(float realDelta, float slept) {
    TimeState& s = State();
    slept = std::clamp(slept, 0.0f, std::max(0.0f, realDelta));
    // Only the awake part is capped: realDelta 2.0 with slept 1.9 counts as 2.0, but with slept 0
    // it counts as 0.25.
    float real =
        s.fixedStep > 0 ? s.fixedStep : std::clamp(realDelta - slept, 0.0f, kMaxRealDelta) + slept;
    s.unscaledDelta = real;
    s.delta = real * s.scale;
    s.unscaledTime += real;
    s.gameTime += static_cast<double>(real) * s.scale;
    ++s.frame;
}

double Time::SleepBeforeNextFrame(double wakeGameSeconds, double maxSleep) {
    const TimeState& s = State();
    // Written as a negation so that NaN also means no sleep.
    if (!(wakeGameSeconds > 0)) return 0;
    if (s.fixedStep > 0) return std::isinf(wakeGameSeconds) ? maxSleep : 0;
    if (s.scale <= 0) return maxSleep;  // game time stands still: only input matters
    // At scale 0.5 a wait of 1 game second takes 2 real seconds; an infinite wait becomes
    // maxSleep.
    return std::min(wakeGameSeconds / s.scale, maxSleep);
}

void Time::Reset() {
    TimeState& s = State();
    float step = s.fixedStep;
    s = TimeState{};
    s.fixedStep = step;
}

}  // namespace Engine
