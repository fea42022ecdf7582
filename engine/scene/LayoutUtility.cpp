#include "engine/scene/LayoutUtility.h"

#include <algorithm>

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

}  // namespace

bool LayoutUtility::IsLive(const Component& component) { return component.IsActiveAndEnabled(); }

LayoutSizes LayoutUtility::GetSizes(const GameObject& node, Axis axis) {
    Pick min{0}, preferred{0}, flexible{0};
    const bool horizontal = axis == Axis::Horizontal;
    for (const auto& c : node.Components()) {
        const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
        if (!e || !IsLive(*c)) continue;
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
        const auto* i = dynamic_cast<const ILayoutIgnorer*>(c.get());
        if (i && IsLive(*c) && i->IgnoreLayout()) return true;
    }
    return false;
}

bool LayoutUtility::HasController(const GameObject& node) {
    for (const auto& c : node.Components()) {
        if (dynamic_cast<const ILayoutController*>(c.get()) && IsLive(*c)) return true;
    }
    return false;
}

bool LayoutUtility::HasGroup(const GameObject& node) {
    for (const auto& c : node.Components()) {
        if (dynamic_cast<const ILayoutGroup*>(c.get()) && IsLive(*c)) return true;
    }
    return false;
}

}  // namespace Engine
