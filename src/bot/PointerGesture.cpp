/*
 * Builds each gesture as a complete list of steps up front and then plays it back one step per
 * call. The factories only fill the list; Input is touched by FeedFrame alone, which moves the
 * pointer and then presses or releases it. A gesture with no steps counts as done from the start,
 * so feeding it does nothing.
 */
#include "src/bot/PointerGesture.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace Bot {

namespace {
// Runs from 0 to 1 with zero slope at both ends, so the glide starts and stops gently: a quarter
// of the way through the frames, t = 0.25 gives about 0.16.
float SmoothStep(float t) {
    return t * t * (3 - 2 * t);
}
}  // namespace

PointerGesture PointerGesture::Tap(Engine::Vec2 at) {
    PointerGesture g;
    g._steps = {{Kind::Press, at}, {Kind::Release, at}};
    return g;
}

PointerGesture PointerGesture::Drag(Engine::Vec2 from, Engine::Vec2 to, float thresholdPixels,
                                    int glideFrames) {
    PointerGesture g;
    g._steps.push_back({Kind::Press, from});
    const Engine::Vec2 way = to - from;
    const float distance = way.Length();
    // Out past the threshold first, along the way (or sideways when the
    // target is closer than that), so the drag starts in the next frame.
    const Engine::Vec2 direction = distance > 0 ? way / distance : Engine::Vec2(1, 0);
    // The 2 extra pixels put the first move beyond the threshold, not on it. A target nearer than
    // that is overshot, and the glide then comes back to it.
    const Engine::Vec2 start = from + direction * (thresholdPixels + 2);
    g._steps.push_back({Kind::Move, start});
    glideFrames = std::max(1, glideFrames);
    for (int i = 1; i <= glideFrames; ++i) {
        const float t = SmoothStep(static_cast<float>(i) / static_cast<float>(glideFrames));
        g._steps.push_back({Kind::Move, Engine::Lerp(start, to, t)});
    }
    g._steps.push_back({Kind::Move, to});  // rest over the target
    g._steps.push_back({Kind::Release, to});
    return g;
}

PointerGesture PointerGesture::Stroke(const std::vector<Engine::Vec2>& points,
                                      int framesPerSegment) {
    PointerGesture g;
    if (points.empty()) return g;
    g._steps.push_back({Kind::Press, points.front()});
    framesPerSegment = std::max(1, framesPerSegment);
    // A single point skips this loop and leaves a press and a release on the spot, like a tap.
    for (std::size_t p = 1; p < points.size(); ++p) {
        for (int i = 1; i <= framesPerSegment; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(framesPerSegment);
            g._steps.push_back({Kind::Move, Engine::Lerp(points[p - 1], points[p], t)});
        }
    }
    g._steps.push_back({Kind::Release, points.back()});
    return g;
}

bool PointerGesture::FeedFrame() {
    if (Done()) return false;
    const Step& step = _steps[_next++];
    // The position goes in before the button changes, so that a press or release happens at this
    // step's point and not at the last one.
    Engine::Input::SetPointerPosition(step.at);
    switch (step.kind) {
        case Kind::Press:
            Engine::Input::PressPointer();
            _pressing = true;
            break;
        case Kind::Release:
            Engine::Input::ReleasePointer();
            _pressing = false;
            break;
        case Kind::Move:
            break;
    }
    return true;
}

Engine::Vec2 PointerGesture::End() const {
    return _steps.empty() ? Engine::Vec2() : _steps.back().at;
}

}  // namespace Bot
