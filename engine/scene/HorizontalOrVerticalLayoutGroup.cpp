/*
 * Lays children out in one row or column in two steps per axis. CalcAlongAxis adds the children's
 * sizes up into the group's totals; SetChildrenAlongAxis later reads those totals against the size
 * the group really got and places each child, so it must follow the calculation for the same axis.
 * Both resume at the first changed child from figures stored per index, and share ChildSizes,
 * which caches what controlled children ask for.
 */
#include "engine/scene/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutUtility.h"

namespace Engine {

namespace {
Axis ToAxis(int axis) {
    return axis == 0 ? Axis::Horizontal : Axis::Vertical;
}

// Room for a list that grows one child at a time: twice what it needs
// whenever it runs out, also the first time (a long chat restored at once).
template <typename T>
void Fit(std::vector<T>& v, std::size_t count) {
    // Never shrinks: after children are removed, the entries past the count are leftovers that the
    // loops don't reach.
    if (v.size() >= count) return;
    if (v.capacity() < count) v.reserve(2 * count);
    v.resize(count);
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::SizeInputs(int axis) {
    const auto count = static_cast<std::size_t>(ChildCount());
    Fit(_childInputs[axis], count);
    Fit(_running[axis], count);
    Fit(_nextPos[axis], count);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(int index, const RectTransform& child,
                                                        int axis) {
    LayoutSizes s;
    if (_controlSize[axis]) {
        ChildInputs& entry = _childInputs[axis][static_cast<std::size_t>(index)];
        const GameObject& node = child.GetGameObject();
        // The node pointer catches another child having moved into this index; the two stamps
        // catch changes in the same child.
        if (entry.node != &node || entry.subtree != node.SubtreeStamp() ||
            entry.inputs != node.LayoutInputsStamp()) {
            // Braces evaluate left to right, so the stamps are taken before the sizes are read. A
            // change made after that gets a newer stamp and fails the next comparison.
            entry = {&node, node.SubtreeStamp(), node.LayoutInputsStamp(),
                     LayoutUtility::GetSizes(node, ToAxis(axis))};
        }
        s = entry.sizes;
    } else {
        // An uncontrolled child counts with the size it has.
        const Vec2 size = child.Size();
        // Equal minimum and preferred sizes leave nothing to shrink.
        s.min = s.preferred = axis == 0 ? size.x : size.y;
        s.flexible = 0;
    }
    // Applied outside the cache, so the cached sizes stay as the child gave them. A child with
    // flexible 0 gets 1, one with 3 keeps 3.
    if (_forceExpand[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) {
    const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
    // The axis across the row (height of a horizontal group) takes the
    // largest child; the axis along it takes the sum.
    const bool across = _vertical != (axis == 1);
    const int count = ChildCount();
    SizeInputs(axis);
    std::vector<Running>& running = _running[axis];
    const int first = FirstCollectedAt(ChangedFrom());
    // A restart at child 3 continues from the totals stored after child 2. A full pass starts from
    // the padding, which is also what a group without children reports.
    Running run =
        first > 0 ? running[static_cast<std::size_t>(first - 1)] : Running{padding, padding, 0, 0};
    for (int i = first; i < count; ++i) {
        if (const RectTransform* child = ChildAt(i)) {
            const LayoutSizes s = ChildSizes(i, *child, axis);
            if (across) {
                run.min = std::max(s.min + padding, run.min);
                run.preferred = std::max(s.preferred + padding, run.preferred);
                run.flexible = std::max(s.flexible, run.flexible);
            } else {
                run.min += s.min + _spacing;
                run.preferred += s.preferred + _spacing;
                run.flexible += s.flexible;
            }
            ++run.laid;
        }
        // Stored for an empty slot too, since a later pass may restart right after it.
        running[static_cast<std::size_t>(i)] = run;
    }
    float totalMin = run.min, totalPreferred = run.preferred;
    // Every child added a spacing, one more than there are gaps: padding 20, three children of 50
    // and spacing 10 give 200 - 10 = 190. Only the totals are trimmed; the stored figures keep the
    // spacing so that a further child can be added to them.
    if (!across && run.laid > 0) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, run.flexible, axis);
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
        // Each child's place follows the group's size and its own sizes only.
        const Placement now{true, size};
        // Has to come before ChangedFrom() is read below, so that the loop sees the wider range.
        if (!(now == _placed[axis])) RedoFrom(0);
        _placed[axis] = now;
        const float inner = size - padding;
        // StartOffset, with what is the same for every child read once.
        const float edge = axis == 0 ? Padding().left : Padding().top;
        for (int i = FirstCollectedAt(ChangedFrom()); i < count; ++i) {
            RectTransform* child = ChildAt(i);
            if (!child) continue;
            const LayoutSizes s = ChildSizes(i, *child, axis);
            // Fill the inner size, between min and (preferred unless flexible).
            const float upper = s.flexible > 0 ? size : s.preferred;
            // In a group of 200 with padding 20, a child with minimum 50 and preferred 120 gets
            // 120, or the whole inner 180 if flexible. The minimum wins even when it overflows the
            // group.
            const float required = std::max(s.min, std::min(inner, upper));
            const float start = edge + (size - (required + padding)) * alignment;
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // The child keeps its own size and is aligned inside the room it would have been
                // given: 60 in 180, centred, moves by 60.
                const Vec2 own = child->Size();
                const float offsetInCell = (required - (axis == 0 ? own.x : own.y)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? Padding().left : Padding().top;
    float flexibleMultiplier = 0;
    // Space left over either shifts the whole block by the alignment, when no child is flexible,
    // or is shared out per unit of flexibility: 300 against a preferred 200 with total flexible 2
    // gives 50 per unit.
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
        // At size 150 between totals of 100 and 200 every child stands halfway, at 0.5. Equal
        // totals are left out because they would divide by zero.
        minToPreferred = Clamp01((size - TotalMin(axis)) / (TotalPreferred(axis) - TotalMin(axis)));
    }
    // A long list at its preferred size keeps these as it grows.
    const Placement now{!_reverse, pos, flexibleMultiplier, minToPreferred};
    // In reverse, step k is not child k, so the stored positions can't be matched to a changed
    // child and all are placed again. The placement is then stored as not valid, which forces one
    // more full pass when reverse is turned off.
    if (_reverse || !(now == _placed[axis])) RedoFrom(0);
    _placed[axis] = now;
    std::vector<float>& nextPos = _nextPos[axis];
    const int first = FirstCollectedAt(ChangedFrom());
    // The stored position already includes the spacing after the previous child.
    if (first > 0) pos = nextPos[static_cast<std::size_t>(first - 1)];
    for (int k = first; k < count; ++k) {
        const int i = _reverse ? count - 1 - k : k;
        RectTransform* child = ChildAt(i);
        if (child) {
            const LayoutSizes s = ChildSizes(i, *child, axis);
            // Minimum 40 and preferred 80 at 0.5 give 60; at 1, with flexible 1 and 50 per unit,
            // 130.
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
        // An empty slot passes the position on unchanged.
        nextPos[static_cast<std::size_t>(k)] = pos;
    }
}

// Axis 0 runs along the row here, so the widths are summed; the heights on axis 1 take the
// largest.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    CalcAlongAxis(1);
}
// The same calls as the horizontal group, but _vertical swaps the roles: the widest child sets the
// width and the heights are summed.
void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    CalcAlongAxis(1);
}

}  // namespace Engine
