#pragma once
// LayoutGroup: base of the components that place and size their children
// (horizontal, vertical, grid). It keeps the padding and child alignment,
// collects the children it drives and reports its own sizes from theirs.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayoutInterfaces.h"
#include "engine/scene/TextAnchor.h"
#include "engine/scene/Transform.h"

namespace Engine {

// Insets from each edge, in the node's units.
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& padding);
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    // Collects the driven children: active, with a RectTransform, not
    // ignoring layout. Subclasses add their sizes.
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;

    float MinWidth() const override { return _totalMin[0]; }
    float PreferredWidth() const override { return _totalPreferred[0]; }
    float FlexibleWidth() const override { return _totalFlexible[0]; }
    float MinHeight() const override { return _totalMin[1]; }
    float PreferredHeight() const override { return _totalPreferred[1]; }
    float FlexibleHeight() const override { return _totalFlexible[1]; }

    // The children laid out at the last input calculation, in order.
    std::vector<RectTransform*> RectChildren() const;

protected:
    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }

    // Asks for a rebuild of the layout this group belongs to.
    void SetDirty();
    template <typename T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

    // Collected again from the first child changed since the last layout:
    // a list that grows at its end reads only the new children.
    void CollectChildren();
    int ChildCount() const { return static_cast<int>(_rectChildren.size()); }
    // The first of the node's children (by index among them) the layout
    // pass now running must read or place again: the children before it,
    // and what was worked out from them, are as the last pass left them.
    int ChangedFrom();
    // Something the group worked out for every child changed (its size):
    // it reads or places again from that child on.
    void RedoFrom(int index);
    // The first collected child at or after that index among the node's children.
    int FirstCollectedAt(int index) const;
    // ChangedFrom, or 0 when some child is not placed by the group.
    int LaidOutFrom() const { return _ignoredAt.empty() ? _from : 0; }
    // None when the child went away since the collection.
    RectTransform* ChildAt(int i) const { return _rectChildren[static_cast<std::size_t>(i)].Get(); }

    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float TotalMin(int axis) const { return _totalMin[axis]; }
    float TotalPreferred(int axis) const { return _totalPreferred[axis]; }
    float TotalFlexible(int axis) const { return _totalFlexible[axis]; }
    // 0, 0.5 or 1: how far along the axis the alignment sits (y counts from the top).
    float AlignmentOnAxis(int axis) const;
    // Where content of the given size starts, from the left or top edge.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // The group's own size along an axis.
    float OwnSize(int axis) const;

    // Anchors the child at the left (x) or top (y) edge and places its edge
    // `pos` inside, with the given size or keeping its own.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

private:
    // Whether the child with this index among the node's children ignores
    // layout, asked again only once it or the layout changed it.
    bool Ignores(std::size_t index, const GameObject& child);
    struct SeenChild {
        const GameObject* node = nullptr;
        std::uint64_t subtree = 0, inputs = 0;
        bool ignores = false;
    };

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<Ref<RectTransform>> _rectChildren;
    std::vector<int> _rectIndex;  // each one's index among the node's children
    std::vector<int> _ignoredAt;  // active children that ignore layout, likewise
    std::vector<SeenChild> _ignores;
    std::uint64_t _pass = 0;  // the layout pass _from belongs to
    int _from = 0;
    float _totalMin[2] = {0, 0};
    float _totalPreferred[2] = {0, 0};
    float _totalFlexible[2] = {0, 0};
};

}  // namespace Engine
