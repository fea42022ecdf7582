/*
 * Resizes a node to its own layout sizes: the setters and enable hooks only mark the layout dirty,
 * and the size changes when SetLayoutHorizontal or SetLayoutVertical calls FitAlongAxis.
 */
#include "engine/scene/ContentSizeFitter.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutUtility.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Engine {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (_fit[0] == mode) return;
    _fit[0] = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (_fit[1] == mode) return;
    _fit[1] = mode;
    SetDirty();
}

void ContentSizeFitter::SetDirty() {
    GetScene().MarkLayoutDirty(GetGameObject());
}

void ContentSizeFitter::FitAlongAxis(int axis) {
    RectTransform* rt = GetRectTransform();
    const FitMode mode = _fit[axis];
    if (!rt || mode == FitMode::Unconstrained) return;
    const Axis a = axis == 0 ? Axis::Horizontal : Axis::Vertical;
    const LayoutSizes sizes = LayoutUtility::GetSizes(GetGameObject(), a);
    // Unconstrained has returned above, so any mode other than MinSize here is PreferredSize.
    rt->SetSizeWithCurrentAnchors(a, mode == FitMode::MinSize ? sizes.min : sizes.preferred);
}

}  // namespace Engine
