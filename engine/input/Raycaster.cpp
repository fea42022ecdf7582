#include "engine/input/Raycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {

namespace {

void Collect(GameObject& object, Vec2 point, std::vector<GameObject*>& drawOrder) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
    const auto& components = object.Components();
    // The first component is always the transform, never a graphic.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const auto* g = dynamic_cast<const Graphic*>(components[i].get());
        if (g && Raycaster::Hits(*g, point)) {
            drawOrder.push_back(&object);
            break;  // one entry per object
        }
    }
    for (const auto& child : object.Children()) Collect(*child, point, drawOrder);
}

}  // namespace

bool Raycaster::Hits(const Graphic& graphic, Vec2 screenPoint) {
    if (!graphic.IsActiveAndEnabled() || !graphic.IsAlive() || !graphic.RaycastTarget()) {
        return false;
    }
    if (!graphic.Raycast(screenPoint)) return false;
    // The point test narrows things down; the walks up the tree come after.
    const GameObject& object = graphic.GetGameObject();
    if (Rect clip; RectMask2D::ClipOf(object, clip) && !clip.Contains(screenPoint)) return false;
    return CanvasGroup::BlocksRaycastsOf(object);
}

std::vector<GameObject*> Raycaster::RaycastAll(const Scene& scene, Vec2 screenPoint) {
    std::vector<GameObject*> hits;
    for (const auto& root : scene.Roots()) Collect(*root, screenPoint, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace Engine
