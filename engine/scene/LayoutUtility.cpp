/*
 * Answers layout questions about a node by walking its components: what sizes they ask for, and
 * whether a live one is a controller, a group or an ignorer. The costly part, finding by cast
 * which interfaces a component has, is done once per class and kept in a shared table; each
 * component then caches a pointer to its class's entry and a byte of capability bits. Node queries
 * test the node's combined bits first, then each component's liveness and bits, and only then turn
 * a component into an interface pointer. Liveness is read afresh on each query, since it can
 * change while a class's interfaces cannot.
 */
#include "engine/scene/LayoutUtility.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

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
    // A negative value is no opinion and leaves the pick untouched, whatever its priority. Offers
    // of 5 at priority 0, -1 at 2, 3 at 1 and 7 at 1 end as 7: the -1 is skipped, 3 replaces 5 by
    // priority, and 7 beats 3 as the larger of equals.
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

// What a class implements, and where each interface sits from its
// Component part: the same for every object of one most-derived class, so
// one cast per class finds it.
struct Facets {
    LayoutCaps caps;
    std::ptrdiff_t element = 0, controller = 0, ignorer = 0, group = 0;
};

template <typename I>
std::ptrdiff_t OffsetOf(const Component& c, bool& has) {
    // A cast sideways from the Component part to an interface that may be a separate base, so the
    // two addresses can differ. A missing interface also gives 0, a valid distance, so `has` must
    // be read first.
    const I* i = dynamic_cast<const I*>(&c);
    has = i != nullptr;
    return has ? reinterpret_cast<const char*>(i) - reinterpret_cast<const char*>(&c) : 0;
}

Facets ComputeFacets(const Component& c) {
    Facets f;
    f.element = OffsetOf<ILayoutElement>(c, f.caps.element);
    f.controller = OffsetOf<ILayoutController>(c, f.caps.controller);
    f.ignorer = OffsetOf<ILayoutIgnorer>(c, f.caps.ignorer);
    // Only the flag is kept: nothing here hands out a pointer to this interface, so it needs no
    // offset.
    f.caps.selfController = dynamic_cast<const ILayoutSelfController*>(&c) != nullptr;
    f.group = OffsetOf<ILayoutGroup>(c, f.caps.group);
    return f;
}

}  // namespace

namespace {
const Facets& FacetsOf(const Component& c, const void*& slot) {
    if (!slot) {
        // Once per new component, by its class index (which searches need
        // anyway); a list of pointers, so the component can point at its entry.
        static std::vector<std::unique_ptr<const Facets>> byClass;
        const auto index = static_cast<std::size_t>(c.ClassIndex());
        // Resizing moves the owning pointers but not the entries they own, so slots filled earlier
        // stay good.
        if (index >= byClass.size()) byClass.resize(index + 1);
        if (!byClass[index]) byClass[index] = std::make_unique<const Facets>(ComputeFacets(c));
        slot = byClass[index].get();
    }
    return *static_cast<const Facets*>(slot);
}

template <typename I, typename C>
I* At(C& c, std::ptrdiff_t offset) {
    using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
    // Valid only for an offset measured on the same class, and only once its capability flag was
    // found set.
    return reinterpret_cast<I*>(reinterpret_cast<Byte*>(&c) + offset);
}
}  // namespace

ILayoutElement* LayoutUtility::AsElement(Component& c) {
    const Facets& f = FacetsOf(c, c._layoutFacets);
    return f.caps.element ? At<ILayoutElement>(c, f.element) : nullptr;
}
const ILayoutElement* LayoutUtility::AsElement(const Component& c) {
    const Facets& f = FacetsOf(c, c._layoutFacets);
    return f.caps.element ? At<const ILayoutElement>(c, f.element) : nullptr;
}
ILayoutController* LayoutUtility::AsController(Component& c) {
    const Facets& f = FacetsOf(c, c._layoutFacets);
    return f.caps.controller ? At<ILayoutController>(c, f.controller) : nullptr;
}
const ILayoutGroup* LayoutUtility::AsGroup(const Component& c) {
    const Facets& f = FacetsOf(c, c._layoutFacets);
    return f.caps.group ? At<const ILayoutGroup>(c, f.group) : nullptr;
}
const ILayoutIgnorer* LayoutUtility::AsIgnorer(const Component& c) {
    const Facets& f = FacetsOf(c, c._layoutFacets);
    return f.caps.ignorer ? At<const ILayoutIgnorer>(c, f.ignorer) : nullptr;
}

LayoutCaps LayoutUtility::CapsOf(const Component& component) {
    const std::uint8_t bits = CapBitsOf(component);
    return {.element = (bits & kLayoutElement) != 0,
            .controller = (bits & kLayoutController) != 0,
            .selfController = (bits & kLayoutSelfController) != 0,
            .group = (bits & kLayoutGroup) != 0,
            .ignorer = (bits & kLayoutIgnorer) != 0};
}

std::uint8_t LayoutUtility::FindCapBits(const Component& component) {
    const LayoutCaps caps = FacetsOf(component, component._layoutFacets).caps;
    const auto bits = static_cast<std::uint8_t>(
        (caps.element ? kLayoutElement : 0) | (caps.controller ? kLayoutController : 0) |
        (caps.selfController ? kLayoutSelfController : 0) | (caps.group ? kLayoutGroup : 0) |
        (caps.ignorer ? kLayoutIgnorer : 0));
    // The extra bit marks the lookup as done, so a class with no layout interface (bits 0) is not
    // looked up again. The returned bits leave it out.
    component._layoutCapBits = bits | kLayoutCapsKnown;
    return bits;
}

bool LayoutUtility::IsLive(const Component& component) {
    return component.IsActiveAndEnabled();
}

LayoutSizes LayoutUtility::GetSizes(const GameObject& node, Axis axis) {
    if (!(node.LayoutCapBits() & kLayoutElement)) return {0, 0, 0};
    // With no opinion offered, each property stays at 0.
    Pick min{0}, preferred{0}, flexible{0};
    const bool horizontal = axis == Axis::Horizontal;
    for (const auto& c : node.Components()) {
        if (!IsLive(*c) || !(CapBitsOf(*c) & kLayoutElement)) continue;
        const ILayoutElement* e = AsElement(*c);
        // One priority serves all three properties, yet each is picked separately: the minimum may
        // come from one component and the preferred size from another.
        const int p = e->LayoutPriority();
        min.Offer(horizontal ? e->MinWidth() : e->MinHeight(), p);
        preferred.Offer(horizontal ? e->PreferredWidth() : e->PreferredHeight(), p);
        flexible.Offer(horizontal ? e->FlexibleWidth() : e->FlexibleHeight(), p);
    }
    // Since the picks are independent, a minimum of 50 can meet a preferred size of 30; the result
    // is then 50 for both.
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
    if (!(node.LayoutCapBits() & kLayoutIgnorer)) return false;
    for (const auto& c : node.Components()) {
        if (!IsLive(*c) || !(CapBitsOf(*c) & kLayoutIgnorer)) continue;
        // One live ignorer saying yes is enough; one saying no does not overrule the others.
        if (AsIgnorer(*c)->IgnoreLayout()) return true;
    }
    return false;
}

bool LayoutUtility::HasController(const GameObject& node) {
    if (!(node.LayoutCapBits() & kLayoutController)) return false;
    for (const auto& c : node.Components()) {
        // The node's bits only say that some class here can control layout; a disabled component
        // must not count.
        if (IsLive(*c) && (CapBitsOf(*c) & kLayoutController)) return true;
    }
    return false;
}

bool LayoutUtility::HasGroup(const GameObject& node) {
    if (!(node.LayoutCapBits() & kLayoutGroup)) return false;
    for (const auto& c : node.Components()) {
        if (IsLive(*c) && (CapBitsOf(*c) & kLayoutGroup)) return true;
    }
    return false;
}

}  // namespace Engine
