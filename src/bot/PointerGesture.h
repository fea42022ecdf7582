#pragma once
// PointerGesture: one scripted finger gesture (a tap, or a press, a glide
// past the drag threshold to a target and a release), fed into Input one
// frame at a time so that the EventSystem sees what a real finger gives it.

#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace Bot {

class PointerGesture {
public:
    PointerGesture() = default;

    // Press and release on the spot, one frame apart.
    static PointerGesture Tap(Engine::Vec2 at);
    // Press on from; the first move goes past thresholdPixels (so the drag
    // begins at once), then the finger glides to `to` over glideFrames with
    // an ease in and out, rests there one frame and lifts.
    static PointerGesture Drag(Engine::Vec2 from, Engine::Vec2 to, float thresholdPixels,
                               int glideFrames);

    // Press on the first point, glide through the others in turn (each
    // reached exactly, framesPerSegment frames apiece), lift on the last.
    static PointerGesture Stroke(const std::vector<Engine::Vec2>& points, int framesPerSegment);

    // Feeds this frame's step into Input; false when the gesture is over.
    bool FeedFrame();
    bool Done() const { return _next >= _steps.size(); }
    // Pressed and not yet released.
    bool Pressing() const { return _pressing; }
    bool IsDrag() const { return _steps.size() > 2; }
    // Where the finger ends up.
    Engine::Vec2 End() const;

private:
    enum class Kind { Press, Move, Release };
    struct Step {
        Kind kind;
        Engine::Vec2 at;
    };
    std::vector<Step> _steps;
    std::size_t _next = 0;
    bool _pressing = false;
};

}  // namespace Bot
