/*
 * Samples colour and alpha separately from two key lists and joins them into one colour. Sampling
 * walks a list from the front and stops at the first key at or past the time, so it relies on the
 * sorting in SetKeys, which the constructor taking keys also goes through.
 */
#include "engine/ui/Gradient.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {

// The two keys around t and how far t is between them; for Fixed, the key
// that holds at t on both sides.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t > b.time) continue;
        // With keys at 0.3 and 0.7, t = 0.5 takes the value of the key at 0.7.
        if (mode == GradientMode::Fixed) return get(b);
        const Key& a = keys[i - 1];
        // Earlier keys were skipped because t lies past them, so t is between a and b: keys at 0.2
        // and 0.6 with t = 0.3 give f = 0.25.
        const float span = b.time - a.time;
        const float f = span > 0 ? (t - a.time) / span : 1;
        return Lerp(get(a), get(b), f);
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient()
    : _colorKeys{{Color::White(), 0}, {Color::White(), 1}}, _alphaKeys{{1, 0}, {1, 1}} {}

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : _mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys,
                       std::vector<GradientAlphaKey> alphaKeys) {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    Color c = Sample(_colorKeys, time, _mode, Color::White(),
                     [](const GradientColorKey& k) { return k.color; });
    c.a = Sample(_alphaKeys, time, _mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace Engine
