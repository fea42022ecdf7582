#pragma once
// UILineRenderer: a polyline of some thickness through points in the node's
// local space (the links of the emoji chain puzzle). It is no raycast target
// unless asked.

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine {

class UILineRenderer final : public Graphic {
public:
    UILineRenderer();

    const std::vector<Vec2>& Points() const { return _points; }
    void SetPoints(std::vector<Vec2> points);
    int PointCount() const { return static_cast<int>(_points.size()); }
    // Ignored out of range.
    void SetPoint(int index, Vec2 point);

    float Thickness() const { return _thickness; }
    void SetThickness(float thickness);

    // Half-disc ends instead of square ones.
    bool RoundCaps() const { return _roundCaps; }
    void SetRoundCaps(bool round);

    // The line as a triangle strip in local space: two vertices per corner,
    // the left side (seen along the line) first. Repeated points are merged;
    // fewer than two distinct points give nothing. Inner corners are mitred,
    // the mitre capped at kMiterLimit half-thicknesses. Round caps add
    // kCapSlices pairs at each end, from the tip to the line's side.
    std::vector<Vec2> Strip() const;
    static constexpr float kMiterLimit = 4;
    static constexpr int kCapSlices = 6;

private:
    std::vector<Vec2> _points;
    float _thickness = 4;
    bool _roundCaps = false;
};

}  // namespace Engine
