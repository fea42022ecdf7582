/*
 * Keeps keyframes in time order and reads a curve value from the pair of keys around a given time.
 * The constructor sorts once and AddKey inserts at the matching place, because the binary searches
 * in AddKey and Evaluate rely on that order.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {
bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), EarlierThan);
}

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    // Two points at the same time would divide by zero, so they get a flat slope. From (0, 0) to
    // (2, 1) the slope is 0.5.
    const float slope = time1 != time0 ? (value1 - value0) / (time1 - time0) : 0.0f;
    return AnimationCurve({{time0, value0, slope, slope}, {time1, value1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float time0, float value0, float time1, float value1) {
    return AnimationCurve({{time0, value0, 0, 0}, {time1, value1, 0, 0}});
}

std::size_t AnimationCurve::AddKey(const Keyframe& key) {
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key, EarlierThan);
    at = _keys.insert(at, key);
    return static_cast<std::size_t>(at - _keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0;
    // Written as a negation so that a NaN time also returns here. Past this test at least one key
    // lies before the time, which keeps next - 1 valid.
    if (!(time > _keys.front().time)) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;

    // The first key after `time` ends the piece; it is never the first key here.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), Keyframe{time, 0, 0, 0}, EarlierThan);
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    // One infinite tangent on either side is enough to hold the left value; letting it into the
    // sum below could give infinity or NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;

    const float u = (time - a.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Cubic Hermite basis; the tangents are per unit of time, so scale by the span.
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    // For EaseInOut from (0, 0) to (1, 1) at 0.25, only h01 counts: -2 * 0.015625 + 3 * 0.0625 =
    // 0.15625.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Engine
