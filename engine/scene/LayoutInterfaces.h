#pragma once
// What the layout system asks of components. A layout element reports its
// sizes (Text and Image from their content, LayoutElement from authored
// hints, layout groups from their children); a layout controller sets rects
// (layout groups set their children, a ContentSizeFitter its own node).
// Sizes are in the node's local units; -1 means "no opinion".

#include <cstdint>
#include <type_traits>

namespace Engine {

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    // Called bottom-up before the sizes are read; the vertical one runs after
    // the horizontal rects are set, so heights may depend on widths.
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    // Among several elements on one node, the highest priority with an
    // opinion wins.
    virtual int LayoutPriority() const { return 0; }
};

struct ILayoutController {
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// Controls its children (layout groups).
struct ILayoutGroup : ILayoutController {
    // After SetLayoutHorizontal or SetLayoutVertical: the index of the first
    // child it may have moved or resized in this layout pass; the children
    // before it are as the last pass left them and are all placed by it.
    // 0 when it cannot say.
    virtual int ChildrenLaidOutFrom() const { return 0; }
};
// Controls its own node (content size fitter).
struct ILayoutSelfController : ILayoutController {};

// A component that can take its node out of the parent's layout group
// (LayoutElement's ignoreLayout): the group neither places nor counts it.
struct ILayoutIgnorer {
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

// Which of these a class implements, as bits (LayoutUtility::CapBitsOf);
// nodes and components keep them.
enum LayoutCapBit : std::uint8_t {
    kLayoutElement = 1,
    kLayoutController = 2,
    kLayoutSelfController = 4,
    kLayoutGroup = 8,
    kLayoutIgnorer = 16,
    kLayoutCapsKnown = 128,
};

// The same, known at compile time for a class added by its type.
template <typename T>
constexpr std::uint8_t LayoutCapBitsOfClass() {
    return static_cast<std::uint8_t>(
        (std::is_convertible_v<T*, ILayoutElement*> ? kLayoutElement : 0) |
        (std::is_convertible_v<T*, ILayoutController*> ? kLayoutController : 0) |
        (std::is_convertible_v<T*, ILayoutSelfController*> ? kLayoutSelfController : 0) |
        (std::is_convertible_v<T*, ILayoutGroup*> ? kLayoutGroup : 0) |
        (std::is_convertible_v<T*, ILayoutIgnorer*> ? kLayoutIgnorer : 0));
}

}  // namespace Engine
