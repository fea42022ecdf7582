#pragma once
// AnimationCurve: an authored, keyframed curve. Between two keys it follows
// the cubic Hermite piece given by their values and tangents; before the first
// key and after the last it holds their values. As a tween's ease it is read
// at the tween's progress (0 to 1), so authored ease curves run from (0, 0)
// to (1, 1); other values are used as they are (a curve may overshoot).

#include <cstddef>
#include <vector>

namespace Engine {

// One key of an AnimationCurve: a value at a time, with the slope arriving
// (inTangent) and leaving (outTangent). An infinite tangent makes a step:
// the piece holds the left key's value up to the next key.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; they are sorted by time (equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between two points (tangents set to its slope).
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    // Flat at both ends: the smoothstep shape between two points.
    static AnimationCurve EaseInOut(float time0, float value0, float time1, float value1);

    // Inserts a key after any key with the same time; returns its index.
    std::size_t AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }

    // The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;

private:
    std::vector<Keyframe> _keys;
};

}  // namespace Engine
