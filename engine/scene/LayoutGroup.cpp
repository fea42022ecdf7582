/*
 * Gathers the children a layout group drives and gives subclasses the arithmetic to align and
 * place them. The input calculations refresh the collected list, resuming at the first changed
 * child, and placement then works from that list. The resume index is cached per layout stamp, so
 * collection and later steps of one pass agree on where to start. Axis 0 is x and axis 1 is y
 * throughout.
 */
#include "engine/scene/LayoutGroup.h"

#include <algorithm>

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

// The node's value is read once per stamp and then held, so a lower index set by RedoFrom lasts
// until the stamp changes.
int LayoutGroup::ChangedFrom() {
    const GameObject& node = GetGameObject();
    if (node.LayoutInputsStamp() != _pass) {
        _pass = node.LayoutInputsStamp();
        _from = node.LayoutChildrenChangedFrom();
    }
    return _from;
}

// Goes through ChangedFrom first: with a stale stamp, the next ChangedFrom call would overwrite
// the lowered index. It can only move the start earlier.
void LayoutGroup::RedoFrom(int index) {
    _from = std::min(ChangedFrom(), index);
}

// The binary search relies on _rectIndex ascending, which holds because children are collected in
// order.
int LayoutGroup::FirstCollectedAt(int index) const {
    return static_cast<int>(std::lower_bound(_rectIndex.begin(), _rectIndex.end(), index) -
                            _rectIndex.begin());
}

void LayoutGroup::CollectChildren() {
    // From the first changed child on; there too the references to the
    // children still in their place are kept, not copied again.
    const int from = ChangedFrom();
    std::size_t kept = static_cast<std::size_t>(FirstCollectedAt(from));
    _ignoredAt.erase(std::lower_bound(_ignoredAt.begin(), _ignoredAt.end(), from),
                     _ignoredAt.end());
    const auto& children = GetGameObject().Children();
    const int count = static_cast<int>(children.size());
    if (_ignores.size() < children.size()) {
        // Room to grow: a long list restored at once, then posted into.
        if (_ignores.capacity() < children.size()) _ignores.reserve(2 * children.size());
        _ignores.resize(children.size());
    }
    for (int i = from; i < count; ++i) {
        const GameObject& child = *children[static_cast<std::size_t>(i)];
        if (!child.ActiveInHierarchy() || child.IsDestroyed()) continue;
        RectTransform* rt = child.GetRectTransform();
        if (!rt) continue;
        if (Ignores(static_cast<std::size_t>(i), child)) {
            _ignoredAt.push_back(i);
            continue;
        }
        // Same child in the same slot: only its index is refreshed, since uncollected siblings may
        // have shifted it. At the first mismatch the old tail is dropped and later children are
        // appended.
        if (kept < _rectChildren.size() && _rectChildren[kept].Get() == rt) {
            _rectIndex[kept++] = i;
            continue;
        }
        _rectChildren.resize(kept);
        _rectIndex.resize(kept);
        _rectChildren.emplace_back(rt);
        _rectIndex.push_back(i);
        ++kept;
    }
    _rectChildren.resize(kept);
    _rectIndex.resize(kept);
}

// The cached answer holds while the node and both its stamps match. A fresh slot has a null node,
// so it always asks. The index must lie within _ignores, which CollectChildren grows beforehand.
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

// Children that are gone are skipped, so positions here can differ from those ChildAt takes.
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

// Reads the anchor as a row-by-row grid of three columns: value 5 is column 2, row 1, giving 1 on
// x and 0.5 on y.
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

// With size 100, padding 10 on both sides, content 40 and centre alignment, the surplus is 40 and
// the start 10 + 20 = 30. Content that is too large makes the surplus negative, so centred content
// spills over both edges.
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
        // With both anchors on one edge the size delta is the child's size, whatever the parent
        // measures.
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
