#pragma once
// LayoutUtility: reads the min, preferred and flexible sizes of a node from
// the layout elements on it (the highest priority with an opinion wins), and
// the helpers layout controllers share.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/LayoutInterfaces.h"
#include "engine/scene/Transform.h"

namespace Engine {

class GameObject;
class Component;
struct ILayoutController;
struct ILayoutGroup;
struct ILayoutElement;
struct ILayoutIgnorer;

// Which layout interfaces a component's class implements.
struct LayoutCaps {
    bool element = false;
    bool controller = false;
    bool selfController = false;
    bool group = false;
    bool ignorer = false;
};

struct LayoutSizes {
    float min = 0;
    float preferred = 0;  // never below min
    float flexible = 0;
};

class LayoutUtility {
public:
    static LayoutSizes GetSizes(const GameObject& node, Axis axis);
    static float GetMinSize(const RectTransform& rect, Axis axis);
    static float GetPreferredSize(const RectTransform& rect, Axis axis);
    static float GetFlexibleSize(const RectTransform& rect, Axis axis);

    // An enabled component on the node asks its parent's group to leave it alone.
    static bool IgnoresLayout(const GameObject& node);
    // The node carries an enabled layout controller (group or fitter).
    static bool HasController(const GameObject& node);
    // The node carries an enabled layout group.
    static bool HasGroup(const GameObject& node);
    // Enabled, and its object active.
    static bool IsLive(const Component& component);
    // Looked up once per class: most components on a node are not part of
    // layout, and asking each of them by cast is most of a rebuild's cost.
    static LayoutCaps CapsOf(const Component& component);
    // The same as bits, kept on the component after the first call.
    static std::uint8_t CapBitsOf(const Component& component) {
        const std::uint8_t bits = component._layoutCapBits;
        return bits & kLayoutCapsKnown ? bits & ~kLayoutCapsKnown : FindCapBits(component);
    }
    // The component as that interface (none when its class lacks it),
    // without a cast each time.
    static ILayoutElement* AsElement(Component& component);
    static const ILayoutElement* AsElement(const Component& component);
    static ILayoutController* AsController(Component& component);
    static const ILayoutGroup* AsGroup(const Component& component);
    static const ILayoutIgnorer* AsIgnorer(const Component& component);

private:
    static std::uint8_t FindCapBits(const Component& component);
};

}  // namespace Engine
