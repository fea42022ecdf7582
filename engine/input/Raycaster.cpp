#include "engine/input/Raycaster.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace Engine {

namespace {

// Every graphic of the scene in draw order, with its object and the nearest
// RectMask2D above it; found again only when the tree's structure changes,
// so a raycast is one pass over it.
struct Candidate {
    GameObject* object;
    const Graphic* graphic;
    int mask;  // into Candidates::masks, -1 for none
};
struct Mask {
    const RectMask2D* mask;
    int parent;  // the next mask up, -1 for none
};
struct Candidates {
    const Scene* scene = nullptr;
    std::uint64_t generation = 0;
    std::vector<Candidate> list;
    std::vector<Mask> masks;
};

void Collect(GameObject& object, int mask, Candidates& out) {
    const auto& components = object.Components();
    const RectMask2D* own = nullptr;
    // The first component is always the transform, never a graphic.
    for (std::size_t i = 1; i < components.size(); ++i) {
        const Component* c = components[i].get();
        if (const auto* g = ComponentCast<Graphic>(c)) {
            out.list.push_back({&object, g, mask});
        } else if (!own) {
            own = ComponentCast<RectMask2D>(c);
        }
    }
    // A mask clips what is below its node, not the node itself.
    if (own) {
        out.masks.push_back({own, mask});
        mask = static_cast<int>(out.masks.size()) - 1;
    }
    for (const auto& child : object.Children()) Collect(*child, mask, out);
}

const Candidates& CandidatesOf(const Scene& scene) {
    static Candidates cache;
    if (cache.scene != &scene || cache.generation != GameObject::StructureGeneration()) {
        cache.scene = &scene;
        cache.generation = GameObject::StructureGeneration();
        cache.list.clear();
        cache.masks.clear();
        for (const auto& root : scene.Roots()) Collect(*root, -1, cache);
    }
    return cache;
}

// Whether the point lies inside mask and every enabled mask above it, each
// mask looked at once per raycast: a scrolled-away chat of hundreds of
// bubbles costs one rect test instead of one per bubble.
class MaskTest {
public:
    MaskTest(const std::vector<Mask>& masks, Vec2 point)
        : _masks(masks), _point(point), _state(masks.size(), kUnknown) {}

    bool Inside(int mask) {
        if (mask < 0) return true;
        auto& state = _state[static_cast<std::size_t>(mask)];
        if (state == kUnknown) {
            const Mask& m = _masks[static_cast<std::size_t>(mask)];
            const bool here = !m.mask->Enabled() || m.mask->ClipRect().Contains(_point);
            state = here && Inside(m.parent) ? kInside : kOutside;
        }
        return state == kInside;
    }

private:
    static constexpr unsigned char kUnknown = 0, kInside = 1, kOutside = 2;
    const std::vector<Mask>& _masks;
    Vec2 _point;
    std::vector<unsigned char> _state;
};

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
    const Candidates& candidates = CandidatesOf(scene);
    MaskTest masks(candidates.masks, screenPoint);
    for (const Candidate& c : candidates.list) {
        // One entry per object: its first graphic that is hit.
        if (!hits.empty() && hits.back() == c.object) continue;
        if (!c.object->ActiveInHierarchy() || c.object->IsDestroyed()) continue;
        if (!masks.Inside(c.mask)) continue;
        if (Hits(*c.graphic, screenPoint)) hits.push_back(c.object);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

}  // namespace Engine
