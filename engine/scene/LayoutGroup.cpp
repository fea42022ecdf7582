#include "engine/scene/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutUtility.h"
#include "engine/scene/Scene.h"

namespace Engine {

void LayoutGroup::SetPadding(const RectOffset& padding) {
    SetProperty(_padding, padding);
}
void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    SetProperty(_childAlignment, alignment);
}

void LayoutGroup::SetDirty() {
    // Disabling must still reach the parent's layout, so no enabled check.
    GetScene().MarkLayoutDirty(GetGameObject());
}

void LayoutGroup::CollectChildren() {
    // Kept up to the first child that differs: a list that grows at its end
    // (a chat) copies no references of the children before.
    std::size_t kept = 0, index = 0;
    const auto& children = GetGameObject().Children();
    if (_ignores.size() < children.size()) _ignores.resize(children.size());
    for (const auto& child : children) {
        if (!child->ActiveInHierarchy() || child->IsDestroyed()) continue;
        RectTransform* rt = child->GetRectTransform();
        if (!rt || Ignores(index++, *child)) continue;
        if (kept < _rectChildren.size() && _rectChildren[kept].Get() == rt) {
            ++kept;
            continue;
        }
        _rectChildren.resize(kept);
        _rectChildren.emplace_back(rt);
        ++kept;
    }
    _rectChildren.resize(kept);
}

bool LayoutGroup::Ignores(std::size_t index, const GameObject& child) {
    SeenChild& seen = _ignores[index];
    if (seen.node != &child || seen.subtree != child.SubtreeStamp() ||
        seen.inputs != child.LayoutInputsStamp())
        seen = {&child, child.SubtreeStamp(), child.LayoutInputsStamp(),
                LayoutUtility::IgnoresLayout(child)};
    return seen.ignores;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    CollectChildren();
}
// Collected again so a vertical pass on its own never meets a stale list.
void LayoutGroup::CalculateLayoutInputVertical() {
    CollectChildren();
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
    std::vector<RectTransform*> out;
    for (const auto& r : _rectChildren) {
        if (RectTransform* rt = r.Get()) out.push_back(rt);
    }
    return out;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    _totalMin[axis] = min;
    _totalPreferred[axis] = preferred;
    _totalFlexible[axis] = flexible;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(_childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::OwnSize(int axis) const {
    const RectTransform* rt = GetRectTransform();
    if (!rt) return 0;
    Vec2 size = rt->Size();
    return axis == 0 ? size.x : size.y;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float padding = axis == 0 ? _padding.Horizontal() : _padding.Vertical();
    const float surplus = OwnSize(axis) - (requiredSpaceWithoutPadding + padding);
    return (axis == 0 ? _padding.left : _padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    Vec2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
    Vec2 sizeDelta = child.SizeDelta(), anchored = child.AnchoredPosition();
    const Vec2 pivot = child.Pivot();
    if (axis == 0) {
        const float x = pos + size * pivot.x;
        // Most children of a long list are where they were: no setter calls.
        if (anchorMin.x == 0 && anchorMax.x == 0 && sizeDelta.x == size && anchored.x == x) return;
        anchorMin.x = anchorMax.x = 0;
        sizeDelta.x = size;
        anchored.x = x;
    } else {
        // y is up, so "pos below the top edge" is negative.
        const float y = -pos - size * (1 - pivot.y);
        if (anchorMin.y == 1 && anchorMax.y == 1 && sizeDelta.y == size && anchored.y == y) return;
        anchorMin.y = anchorMax.y = 1;
        sizeDelta.y = size;
        anchored.y = y;
    }
    child.SetAnchors(anchorMin, anchorMax);
    child.SetSizeDelta(sizeDelta);
    child.SetAnchoredPosition(anchored);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    const Vec2 size = child.Size();
    SetChildAlongAxis(child, axis, pos, axis == 0 ? size.x : size.y);
}

}  // namespace Engine
