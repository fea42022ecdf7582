#include "engine/ui/CanvasGroup.h"

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace Engine {

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = Clamp01(alpha);
}

namespace {
// Visits the enabled groups from the object up, stopping after one that
// ignores its parents.
template <typename F>
void ForEachGroup(const GameObject& object, F f) {
    // Every frame's raycasts and tints walk this: by kind, with no list built.
    for (const GameObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (c->GetDrawKind() != DrawKind::Group) continue;
            const auto& g = static_cast<const CanvasGroup&>(*c);
            if (!g.Enabled()) continue;
            f(g);
            if (g.IgnoreParentGroups()) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.Alpha(); });
    return alpha;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
    bool interactable = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& g) { interactable = interactable && g.Interactable(); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.BlocksRaycasts(); });
    return blocks;
}

}  // namespace Engine
