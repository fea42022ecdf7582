#pragma once
// Horizontal and vertical layout groups: children in one row or one column,
// with spacing; optionally sized by the group (control child size) and
// stretched over the free space (force expand).

#include <cstdint>
#include <vector>

#include "engine/scene/LayoutGroup.h"
#include "engine/scene/LayoutUtility.h"

namespace Engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetProperty(_spacing, spacing); }
    bool ChildForceExpandWidth() const { return _forceExpand[0]; }
    void SetChildForceExpandWidth(bool expand) { SetProperty(_forceExpand[0], expand); }
    bool ChildForceExpandHeight() const { return _forceExpand[1]; }
    void SetChildForceExpandHeight(bool expand) { SetProperty(_forceExpand[1], expand); }
    // When off, children keep their own size along that axis and are only placed.
    bool ChildControlWidth() const { return _controlSize[0]; }
    void SetChildControlWidth(bool control) { SetProperty(_controlSize[0], control); }
    bool ChildControlHeight() const { return _controlSize[1]; }
    void SetChildControlHeight(bool control) { SetProperty(_controlSize[1], control); }
    // Lays the children out last to first.
    bool ReverseArrangement() const { return _reverse; }
    void SetReverseArrangement(bool reverse) { SetProperty(_reverse, reverse); }
    int ChildrenLaidOutFrom() const override { return LaidOutFrom(); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    // Sizes of the group along an axis from its children.
    void CalcAlongAxis(int axis);
    // Sets the children's position and size along an axis.
    void SetChildrenAlongAxis(int axis);

private:
    // Room in the cache below for every child, before a loop over them.
    void SizeInputs(int axis);
    LayoutSizes ChildSizes(int index, const RectTransform& child, int axis);

    // What a controlled child's elements said at the last read, kept while
    // neither the layout nor anything in the child's subtree changed it:
    // a long list reads only its new or changed children.
    struct ChildInputs {
        const GameObject* node = nullptr;
        std::uint64_t subtree = 0, inputs = 0;
        LayoutSizes sizes;
    };
    std::vector<ChildInputs> _childInputs[2];
    // The group's totals as they stood after each child (sums along the
    // row, largest across it), and where the next child went along the
    // row: a change at child k is worked out again from k on, in the same
    // order, so the figures come out exactly as a pass over every child.
    struct Running {
        float min = 0, preferred = 0, flexible = 0;
        int laid = 0;
    };
    std::vector<Running> _running[2];
    std::vector<float> _nextPos[2];
    // What every child's place along an axis follows besides its own
    // sizes; a change of any places every child again.
    struct Placement {
        bool valid = false;
        float a = 0, b = 0, c = 0;
        friend bool operator==(const Placement&, const Placement&) = default;
    };
    Placement _placed[2];

    bool _vertical;
    float _spacing = 0;
    bool _forceExpand[2] = {true, true};
    bool _controlSize[2] = {true, true};
    bool _reverse = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1); }
};

}  // namespace Engine
