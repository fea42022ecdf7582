#pragma once
// RectMask2D: clips the drawing and the raycasts of everything below its
// node to the node's rect (scroll viewports use it).

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

class GameObject;

class RectMask2D final : public Component {
public:
    RectMask2D() : Component(DrawKind::Mask) {}
    // World rect that children are clipped to.
    Rect ClipRect() const;
    // Intersection of every enabled mask above the object (itself excluded);
    // false when there is none.
    static bool ClipOf(const GameObject& object, Rect& clip);
};

}  // namespace Engine
