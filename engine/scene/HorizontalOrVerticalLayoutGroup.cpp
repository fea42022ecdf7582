#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutUtility.h"

namespace Engine {

namespace {
Axis ToAxis(int axis) {
    return axis == 0 ? Axis::Horizontal : Axis::Vertical;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::SizeInputs(int axis) {
    std::vector<ChildInputs>& cache = _childInputs[axis];
    if (cache.size() < static_cast<std::size_t>(ChildCount()))
        cache.resize(static_cast<std::size_t>(ChildCount()));
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(int index, const RectTransform& child,
                                                        int axis) {
    LayoutSizes s;
    if (_controlSize[axis]) {
        ChildInputs& entry = _childInputs[axis][static_cast<std::size_t>(index)];
        const GameObject& node = child.GetGameObject();
        if (entry.node != &node || entry.subtree != node.SubtreeStamp() ||
            entry.inputs != node.LayoutInputsStamp()) {
            entry = {&node, node.SubtreeStamp(), node.LayoutInputsStamp(),
                     LayoutUtility::GetSizes(node, ToAxis(axis))};
        }
        s = entry.sizes;
    } else {
        // An uncontrolled child counts with the size it has.
        const Vec2 size = child.Size();
        s.min = s.preferred = axis == 0 ? size.x : size.y;
        s.flexible = 0;
    }
    if (_forceExpand[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    // The axis across the row (height of a horizontal group) takes the
    // largest child; the axis along it takes the sum.
    const bool across = _vertical != (axis == 1);
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
    const int count = ChildCount();
    SizeInputs(axis);
    int laid = 0;
    for (int i = 0; i < count; ++i) {
        const RectTransform* child = ChildAt(i);
        if (!child) continue;
        const LayoutSizes s = ChildSizes(i, *child, axis);
        if (across) {
            totalMin = std::max(s.min + padding, totalMin);
            totalPreferred = std::max(s.preferred + padding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + _spacing;
            totalPreferred += s.preferred + _spacing;
            totalFlexible += s.flexible;
        }
        ++laid;
    }
    if (!across && laid > 0) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    const float size = OwnSize(axis);
    const bool control = _controlSize[axis];
    const float alignment = AlignmentOnAxis(axis);
    const bool across = _vertical != (axis == 1);
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    const int count = ChildCount();
    SizeInputs(axis);

    if (across) {
        const float inner = size - padding;
        // StartOffset, with what is the same for every child read once.
        const float edge = axis == 0 ? Padding().left : Padding().top;
        for (int i = 0; i < count; ++i) {
            RectTransform* child = ChildAt(i);
            if (!child) continue;
            const LayoutSizes s = ChildSizes(i, *child, axis);
            // Fill the inner size, between min and (preferred unless flexible).
            const float upper = s.flexible > 0 ? size : s.preferred;
            const float required = std::max(s.min, std::min(inner, upper));
            const float start = edge + (size - (required + padding)) * alignment;
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                const Vec2 own = child->Size();
                const float offsetInCell = (required - (axis == 0 ? own.x : own.y)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? Padding().left : Padding().top;
    float flexibleMultiplier = 0;
    const float surplus = size - TotalPreferred(axis);
    if (surplus > 0) {
        if (TotalFlexible(axis) == 0)
            pos = StartOffset(axis, TotalPreferred(axis) - padding);
        else
            flexibleMultiplier = surplus / TotalFlexible(axis);
    }
    // Short of the preferred total, children shrink towards their minimums together.
    float minToPreferred = 0;
    if (TotalMin(axis) != TotalPreferred(axis)) {
        minToPreferred = Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    }
    for (int k = 0; k < count; ++k) {
        const int i = _reverse ? count - 1 - k : k;
        RectTransform* child = ChildAt(i);
        if (!child) continue;
        const LayoutSizes s = ChildSizes(i, *child, axis);
        const float childSize =
            Lerp(s.min, s.preferred, minToPreferred) + s.flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const Vec2 own = child->Size();
            const float offsetInCell = (childSize - (axis == 0 ? own.x : own.y)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + _spacing;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    CalcAlongAxis(1);
}
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    CalcAlongAxis(1);
}

}  // namespace Engine
