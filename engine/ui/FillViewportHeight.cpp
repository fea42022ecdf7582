/*
 * Reports the height of the parent's rect as the minimum height, or -1 when there is no parent
 * RectTransform to measure.
 */
#include "engine/ui/FillViewportHeight.h"

#include "engine/scene/Transform.h"

namespace Engine {

float FillViewportHeight::MinHeight() const {
    const RectTransform* rt = GetRectTransform();
    const Transform* parent = rt ? rt->Parent() : nullptr;
    const auto* view = parent ? dynamic_cast<const RectTransform*>(parent) : nullptr;
    return view ? view->GetRect().height : -1;
}

}  // namespace Engine
