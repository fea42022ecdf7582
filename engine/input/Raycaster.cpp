#include "engine/input/Raycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {

namespace {

// Every graphic of the scene in draw order, with its object; found again
// only when the tree's structure changes, so a raycast is one pass over it.
struct Candidate {
    GameObject* object;
    const Graphic* graphic;
};
struct Candidates {
    const Scene* scene = nullptr;
    std::uint64_t generation = 0;
    std::vector<Candidate> list;
};

void Collect(GameObject& object, std::vector<Candidate>& out) {
    const auto& components = object.Components();
    // The first component is always the transform, never a graphic.
    for (std::size_t i = 1; i < components.size(); ++i) {
        if (const auto* g = dynamic_cast<const Graphic*>(components[i].get()))
            out.push_back({&object, g});
    }
    for (const auto& child : object.Children()) Collect(*child, out);
}

const std::vector<Candidate>& CandidatesOf(const Scene& scene) {
    static Candidates cache;
    if (cache.scene != &scene || cache.generation != GameObject::StructureGeneration()) {
        cache.scene = &scene;
        cache.generation = GameObject::StructureGeneration();
        cache.list.clear();
        for (const auto& root : scene.Roots()) Collect(*root, cache.list);
    }
    return cache.list;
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
    for (const Candidate& c : CandidatesOf(scene)) {
        // One entry per object: its first graphic that is hit.
        if (!hits.empty() && hits.back() == c.object) continue;
        if (!c.object->ActiveInHierarchy() || c.object->IsDestroyed()) continue;
        if (Hits(*c.graphic, screenPoint)) hits.push_back(c.object);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace Engine
