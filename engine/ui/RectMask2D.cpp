/*
 * Walks up from an object's parent, narrowing one world-space clip rect at each enabled mask it
 * meets.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/scene/GameObject.h"

namespace Engine {

Rect RectMask2D::ClipRect() const {
    const RectTransform* rt = GetRectTransform();
    return rt ? rt->WorldRect() : Rect();
}

bool RectMask2D::ClipOf(const GameObject& object, Rect& clip) {
    bool any = false;
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) {
        const RectMask2D* mask = o->GetComponent<RectMask2D>();
        if (!mask || !mask->Enabled()) continue;
        // The first mask is taken whole, since what clip holds on entry means nothing.
        clip = any ? clip.Intersect(mask->ClipRect()) : mask->ClipRect();
        any = true;
    }
    return any;
}

}  // namespace Engine
