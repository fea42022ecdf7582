#pragma once
// Raycaster: which graphics of a scene lie under a screen point, top first.
// Drawing order is hierarchy pre-order over the scene roots (a later sibling
// draws over an earlier one, a later top-level canvas over an earlier one),
// so the top hit is the last one drawn.

#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class Graphic;
class Scene;

class Raycaster {
public:
    // Objects with a hit graphic, top first, each once. A graphic counts when
    // it is active and enabled, a raycast target, its Raycast(point) holds,
    // the point lies inside every RectMask2D above it, and the CanvasGroups
    // above it block raycasts. Graphics outside any canvas count too.
    static std::vector<GameObject*> RaycastAll(const Scene& scene, Vec2 screenPoint);
    // Same test for one graphic.
    static bool Hits(const Graphic& graphic, Vec2 screenPoint);
};

}  // namespace Engine
