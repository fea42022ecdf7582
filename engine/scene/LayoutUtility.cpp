#include "engine/scene/LayoutUtility.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutInterfaces.h"

namespace Engine {

namespace {

// The winning value of one property: the highest priority that has an
// opinion (>= 0); among equal priorities the largest value.
struct Pick {
    float value;
    int priority = -1000000;
    bool any = false;
    void Offer(float v, int p) {
        if (v < 0 || (any && p < priority)) return;
        if (!any || p > priority) {
            value = v;
            priority = p;
            any = true;
        } else {
            value = std::max(value, v);
        }
    }
};

// Capabilities by class, open addressing on the type_info's address.
struct CapsEntry {
    const std::type_info* type = nullptr;
    LayoutCaps caps;
};
constexpr std::size_t kCapsSlots = 256;
CapsEntry gCaps[kCapsSlots];

LayoutCaps ComputeCaps(const Component& c) {
    LayoutCaps caps;
    caps.element = dynamic_cast<const ILayoutElement*>(&c) != nullptr;
    caps.controller = dynamic_cast<const ILayoutController*>(&c) != nullptr;
    caps.selfController = dynamic_cast<const ILayoutSelfController*>(&c) != nullptr;
    caps.group = dynamic_cast<const ILayoutGroup*>(&c) != nullptr;
    caps.ignorer = dynamic_cast<const ILayoutIgnorer*>(&c) != nullptr;
    return caps;
}

}  // namespace

LayoutCaps LayoutUtility::CapsOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % kCapsSlots;
    for (std::size_t probe = 0; probe < kCapsSlots; ++probe, slot = (slot + 1) % kCapsSlots) {
        CapsEntry& e = gCaps[slot];
        if (e.type == type) return e.caps;
        if (!e.type) {
            e.type = type;
            e.caps = ComputeCaps(component);
            return e.caps;
        }
    }
    return ComputeCaps(component);
}

bool LayoutUtility::IsLive(const Component& component) {
    return component.IsActiveAndEnabled();
}

LayoutSizes LayoutUtility::GetSizes(const GameObject& node, Axis axis) {
    Pick min{0}, preferred{0}, flexible{0};
    const bool horizontal = axis == Axis::Horizontal;
    for (const auto& c : node.Components()) {
        if (!IsLive(*c) || !CapsOf(*c).element) continue;
        const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        const int p = e->LayoutPriority();
        min.Offer(horizontal ? e->MinWidth() : e->MinHeight(), p);
        preferred.Offer(horizontal ? e->PreferredWidth() : e->PreferredHeight(), p);
        flexible.Offer(horizontal ? e->FlexibleWidth() : e->FlexibleHeight(), p);
    }
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return GetSizes(rect.GetGameObject(), axis).min;
}
float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    return GetSizes(rect.GetGameObject(), axis).preferred;
}
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return GetSizes(rect.GetGameObject(), axis).flexible;
}

bool LayoutUtility::IgnoresLayout(const GameObject& node) {
    for (const auto& c : node.Components()) {
        if (!IsLive(*c) || !CapsOf(*c).ignorer) continue;
        if (dynamic_cast<const ILayoutIgnorer*>(c.get())->IgnoreLayout()) return true;
    }
    return false;
}

bool LayoutUtility::HasController(const GameObject& node) {
    for (const auto& c : node.Components()) {
        if (IsLive(*c) && CapsOf(*c).controller) return true;
    }
    return false;
}

bool LayoutUtility::HasGroup(const GameObject& node) {
    for (const auto& c : node.Components()) {
        if (IsLive(*c) && CapsOf(*c).group) return true;
    }
    return false;
}

}  // namespace Engine
