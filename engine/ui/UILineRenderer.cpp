/*
 * Keeps a list of points and turns it into a triangle strip on request. Strip() first merges
 * neighbours that nearly coincide, because the normals divide by segment length, then emits the
 * start cap, one left and right pair per point, and the end cap. That order lets the strip run
 * unbroken from tip to tip.
 */
#include "engine/ui/UILineRenderer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {

namespace {

constexpr float kSamePoint = 1e-4f;

// The direction turned a quarter counter-clockwise, at unit length: (0, 0) to (3, 4) gives (-0.8,
// 0.6). The points must differ, or the length is zero.
Vec2 LeftNormal(Vec2 from, Vec2 to) {
    const Vec2 d = to - from;
    const float length = d.Length();
    return {-d.y / length, d.x / length};
}

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

}  // namespace

UILineRenderer::UILineRenderer() : Graphic(DrawKind::Line) {
    SetRaycastTarget(false);
}

void UILineRenderer::SetPoints(std::vector<Vec2> points) {
    if (points == _points) return;
    _points = std::move(points);
    SetVisualDirty();
}

void UILineRenderer::SetPoint(int index, Vec2 point) {
    if (index < 0 || index >= PointCount()) return;
    Vec2& p = _points[static_cast<std::size_t>(index)];
    if (p == point) return;
    p = point;
    SetVisualDirty();
}

void UILineRenderer::SetThickness(float thickness) {
    // Clamped before the comparison, so a negative value on a line already at 0 changes nothing.
    thickness = std::max(0.0f, thickness);
    if (thickness == _thickness) return;
    _thickness = thickness;
    SetVisualDirty();
}

void UILineRenderer::SetRoundCaps(bool round) {
    if (round == _roundCaps) return;
    _roundCaps = round;
    SetVisualDirty();
}

namespace {

// Pairs across a half disc at `at` bulging along `out`, from the tip towards
// the side pair (at + left, at - left), which is not included.
void CapPairs(Vec2 at, Vec2 left, Vec2 out, bool tipFirst, std::vector<Vec2>& strip) {
    constexpr int n = UILineRenderer::kCapSlices;
    constexpr float quarter = 1.5707963f;
    for (int k = 0; k < n; ++k) {
        // Step 0 is the tip, where both points of the pair coincide, and step 5 is 75 degrees
        // round. The start cap counts up from the tip; the end cap counts down to it, following on
        // from the last side pair.
        const int j = tipFirst ? k : n - 1 - k;
        const float phi = quarter * static_cast<float>(j) / n;
        // Angles pi/2 -+ phi from the left side round to the right side.
        const Vec2 l = left * std::sin(phi) + out * std::cos(phi);
        const Vec2 r = left * -std::sin(phi) + out * std::cos(phi);
        strip.push_back(at + l);
        strip.push_back(at + r);
    }
}

}  // namespace

std::vector<Vec2> UILineRenderer::Strip() const {
    std::vector<Vec2> pts;
    pts.reserve(_points.size());
    for (Vec2 p : _points) {
        // Measured from the last point kept, not the last one given, so a run of tiny steps still
        // yields a point once it has gone far enough.
        if (pts.empty() || (p - pts.back()).Length() > kSamePoint) pts.push_back(p);
    }
    std::vector<Vec2> strip;
    if (pts.size() < 2) return strip;
    // Two vertices per point, plus two caps of kCapSlices pairs each.
    strip.reserve(pts.size() * 2 + (_roundCaps ? 4 * kCapSlices : 0));
    const float half = _thickness * 0.5f;
    const std::size_t last = pts.size() - 1;
    auto direction = [](Vec2 from, Vec2 to) { return (to - from) / (to - from).Length(); };
    if (_roundCaps) {
        CapPairs(pts[0], LeftNormal(pts[0], pts[1]) * half, direction(pts[1], pts[0]) * half, true,
                 strip);
    }
    for (std::size_t i = 0; i <= last; ++i) {
        Vec2 offset;
        if (i == 0) {
            offset = LeftNormal(pts[0], pts[1]) * half;
        } else if (i == last) {
            offset = LeftNormal(pts[last - 1], pts[last]) * half;
        } else {
            const Vec2 n0 = LeftNormal(pts[i - 1], pts[i]);
            const Vec2 n1 = LeftNormal(pts[i], pts[i + 1]);
            Vec2 miter = n0 + n1;
            const float m = miter.Length();
            if (m < 1e-4f) {
                // The line turns straight back: square off at the turn.
                offset = n0 * half;
            } else {
                miter = miter / m;
                // Cosine of half the turn. At a right angle with half = 2 the corner reaches 2 /
                // 0.707 = 2.83; below a cosine of 0.25 the cap of 4 * 2 = 8 stops the spike.
                const float cosine = Dot(miter, n0);
                const float length = std::min(half / cosine, kMiterLimit * half);
                offset = miter * length;
            }
        }
        strip.push_back(pts[i] + offset);
        strip.push_back(pts[i] - offset);
    }
    if (_roundCaps) {
        CapPairs(pts[last], LeftNormal(pts[last - 1], pts[last]) * half,
                 direction(pts[last - 1], pts[last]) * half, false, strip);
    }
    return strip;
}

}  // namespace Engine
