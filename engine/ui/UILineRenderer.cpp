#include "engine/ui/UILineRenderer.h"

#include <algorithm>
#include <utility>

namespace Engine {

namespace {

constexpr float kSamePoint = 1e-4f;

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
    thickness = std::max(0.0f, thickness);
    if (thickness == _thickness) return;
    _thickness = thickness;
    SetVisualDirty();
}

std::vector<Vec2> UILineRenderer::Strip() const {
    std::vector<Vec2> pts;
    pts.reserve(_points.size());
    for (Vec2 p : _points) {
        if (pts.empty() || (p - pts.back()).Length() > kSamePoint) pts.push_back(p);
    }
    std::vector<Vec2> strip;
    if (pts.size() < 2) return strip;
    strip.reserve(pts.size() * 2);
    const float half = _thickness * 0.5f;
    const std::size_t last = pts.size() - 1;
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
                const float cosine = Dot(miter, n0);
                const float length = std::min(half / cosine, kMiterLimit * half);
                offset = miter * length;
            }
        }
        strip.push_back(pts[i] + offset);
        strip.push_back(pts[i] - offset);
    }
    return strip;
}

}  // namespace Engine
