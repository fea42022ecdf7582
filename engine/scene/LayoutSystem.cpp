#include "engine/scene/LayoutSystem.h"

#include <algorithm>
#include <unordered_set>

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutInterfaces.h"
#include "engine/scene/LayoutUtility.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Rounds of marks raised by controllers outside their own subtree that one
// Update follows before leaving the rest to the next frame.
constexpr int kMaxRounds = 4;

bool StretchesWithParent(const RectTransform& rt) {
    return rt.AnchorMin().x != rt.AnchorMax().x || rt.AnchorMin().y != rt.AnchorMax().y;
}

bool ParentHasGroup(const GameObject& object) {
    const GameObject* parent = object.Parent();
    return parent && LayoutUtility::HasGroup(*parent);
}

bool HasSelfController(const GameObject& node) {
    for (const auto& c : node.Components()) {
        if (LayoutUtility::IsLive(*c) && LayoutUtility::CapsOf(*c).selfController) return true;
    }
    return false;
}

void RunControllers(GameObject& node, Axis axis, bool self) {
    const auto& components = node.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!LayoutUtility::IsLive(*c)) continue;
        const LayoutCaps caps = LayoutUtility::CapsOf(*c);
        if (!caps.controller || caps.selfController != self) continue;
        ILayoutController* controller = LayoutUtility::AsController(*c);
        if (axis == Axis::Horizontal)
            controller->SetLayoutHorizontal();
        else
            controller->SetLayoutVertical();
    }
}

Vec2 SizeOf(const GameObject& node) {
    const RectTransform* rt = node.GetRectTransform();
    if (!rt) return {};
    // Placed by a group (anchors together): the size is the size delta,
    // without working out the parents' rects.
    if (rt->AnchorMin() == rt->AnchorMax()) return rt->SizeDelta();
    const Rect r = rt->GetRect();
    return {r.width, r.height};
}

// A node no layout controls changed (its size, say): the layouts below it
// that stretch with it may have changed size too. Stops at each one found,
// since its rebuild covers what is below.
void CollectStretchedRoots(GameObject& node, std::vector<GameObject*>& roots) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        GameObject& child = *node.Child(i);
        const RectTransform* rt = child.GetRectTransform();
        if (!child.ActiveInHierarchy() || !rt || !StretchesWithParent(*rt)) continue;
        if (LayoutUtility::HasController(child))
            roots.push_back(&child);
        else
            CollectStretchedRoots(child, roots);
    }
}

}  // namespace

// One subtree rebuild: which nodes it went into, and which of them the
// width pass reached (their heights may depend on the widths just set). A
// node marked nowhere in its subtree since it was last laid out, at the
// size it had then, comes out the same: its subtree is skipped.
struct LayoutSystem::Pass {
    std::uint64_t id;
    std::uint64_t epoch;
    std::vector<GameObject*> visited;

    bool Clean(const GameObject& node) const {
        return !node._layoutState.marked && node._layoutState.epoch == epoch;
    }
    void Visit(GameObject& node) {
        if (node._layoutState.pass == id) return;
        node._layoutState.pass = id;
        node._layoutState.widthPass = 0;
        visited.push_back(&node);
    }
    bool WidthChanged(const GameObject& node) const {
        return node._layoutState.pass == id && node._layoutState.widthPass == id;
    }
    bool NeedsInputs(const GameObject& child, Axis axis) const {
        return !Clean(child) || (axis == Axis::Vertical && WidthChanged(child));
    }
    bool NeedsLayout(const GameObject& child, Axis axis) const {
        if (!Clean(child)) return true;
        if (axis == Axis::Vertical && WidthChanged(child)) return true;
        const Vec2 size = SizeOf(child);
        const Vec2 was = child._layoutState.size;
        return axis == Axis::Horizontal ? size.x != was.x : size.y != was.y;
    }
};

// Children first, then the node's elements. Nodes that size themselves
// are listed as they are met (children before parents).
void LayoutSystem::CalculateInputs(GameObject& node, Axis axis, Pass& pass,
                                   std::vector<GameObject*>& selfSized, bool all) {
    pass.Visit(node);
    for (int i = 0; i < node.ChildCount(); ++i) {
        GameObject& child = *node.Child(i);
        if (child.ActiveInHierarchy() && (all || pass.NeedsInputs(child, axis)))
            CalculateInputs(child, axis, pass, selfSized, all);
    }
    const auto& components = node.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!LayoutUtility::IsLive(*c) || !LayoutUtility::CapsOf(*c).element) continue;
        ILayoutElement* e = LayoutUtility::AsElement(*c);
        if (axis == Axis::Horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
    if (HasSelfController(node)) selfSized.push_back(&node);
}

// The node's fitters, then its groups, then the children whose rects or
// contents changed.
void LayoutSystem::SetLayouts(GameObject& node, Axis axis, Pass& pass) {
    pass.Visit(node);
    if (axis == Axis::Horizontal) node._layoutState.widthPass = pass.id;
    RunControllers(node, axis, true);
    RunControllers(node, axis, false);
    for (int i = 0; i < node.ChildCount(); ++i) {
        GameObject& child = *node.Child(i);
        if (!child.ActiveInHierarchy() || !pass.NeedsLayout(child, axis)) continue;
        // An unmarked subtree entered only because its width changed: sizes
        // inside it may follow that width (a bubble's share of the chat).
        if (axis == Axis::Horizontal && pass.Clean(child)) {
            std::vector<GameObject*> selfSized;
            CalculateInputs(child, axis, pass, selfSized, true);
            for (auto it = selfSized.rbegin(); it != selfSized.rend(); ++it)
                RunControllers(**it, axis, true);
        }
        SetLayouts(child, axis, pass);
    }
}

// One axis: sizes bottom-up, then rects top-down. A fitter's size needs
// only the sizes just calculated, so every fitter runs once before the
// groups: a group that places a fitted child at its own size then sees the
// fitted size. The top-down pass runs the fitters again, after their
// parents, as the last word on their own size.
void LayoutSystem::LayoutAxis(GameObject& root, Axis axis, Pass& pass,
                              std::vector<GameObject*>& selfSized) {
    selfSized.clear();
    CalculateInputs(root, axis, pass, selfSized);
    for (auto it = selfSized.rbegin(); it != selfSized.rend(); ++it)
        RunControllers(**it, axis, true);
    SetLayouts(root, axis, pass);
}

GameObject& LayoutSystem::LayoutRootOf(GameObject& object) {
    GameObject* root = &object;
    while (GameObject* parent = root->Parent()) {
        if (!LayoutUtility::HasGroup(*parent)) break;
        root = parent;
    }
    return *root;
}

bool LayoutSystem::IsLaidOut(const GameObject& object) const {
    return !object._layoutState.marked && object._layoutState.epoch == _epoch;
}

bool LayoutSystem::IsOwnMark(const GameObject& object) const {
    for (const GameObject* root : _rebuilding) {
        // The root itself still matters to a group above it.
        if (&object == root) {
            if (!ParentHasGroup(object)) return true;
            continue;
        }
        for (const GameObject* p = object.Parent(); p; p = p->Parent()) {
            if (p == root) return true;
        }
    }
    return false;
}

void LayoutSystem::Touch(GameObject& object) {
    // All the way up: a rebuild clears the nodes it went into, which may
    // leave a marked node under a cleared parent.
    for (GameObject* o = &object; o; o = o->Parent()) o->_layoutState.marked = true;
}

void LayoutSystem::InvalidateAll() {
    ++_epoch;
}

void LayoutSystem::MarkDirty(GameObject& object) {
    if (!_rebuilding.empty() && IsOwnMark(object)) return;
    Touch(object);
    // Setters come in bursts on one node (anchors, size, position).
    if (!_dirty.empty() && _dirty.back().Get() == &object) return;
    _dirty.emplace_back(&object);
}

void LayoutSystem::CollectRoots(GameObject& object, std::vector<GameObject*>& roots) const {
    GameObject& root = LayoutRootOf(object);
    if (&root != &object || LayoutUtility::HasController(object))
        roots.push_back(&root);
    else
        CollectStretchedRoots(object, roots);
}

void LayoutSystem::Update() {
    for (int round = 0; round < kMaxRounds && !_dirty.empty(); ++round) {
        std::vector<Ref<GameObject>> marks;
        marks.swap(_dirty);
        std::vector<GameObject*> roots;
        for (const auto& ref : marks) {
            GameObject* o = ref.Get();
            // An inactive node is laid out again when it comes back: its
            // controllers mark themselves on enable. A node laid out since
            // its mark needs nothing more: a forced rebuild marked its own
            // root for the group above.
            if (o && o->ActiveInHierarchy() && !IsLaidOut(*o)) CollectRoots(*o, roots);
        }
        // One rebuild per subtree: drop repeats and roots inside other roots.
        const std::unordered_set<const GameObject*> all(roots.begin(), roots.end());
        std::unordered_set<const GameObject*> taken;
        std::vector<Ref<GameObject>> todo;
        for (GameObject* root : roots) {
            if (!taken.insert(root).second) continue;
            bool covered = false;
            for (const GameObject* p = root->Parent(); p && !covered; p = p->Parent())
                covered = all.count(p) > 0;
            if (!covered) todo.emplace_back(root);
        }
        for (const auto& ref : todo) {
            GameObject* root = ref.Get();
            RectTransform* rt = root ? root->GetRectTransform() : nullptr;
            if (rt && root->ActiveInHierarchy()) Rebuild(*rt);
        }
    }
}

void LayoutSystem::Rebuild(RectTransform& rect) {
    GameObject& root = rect.GetGameObject();
    if (!root.ActiveInHierarchy() || root.IsDestroyed()) return;
    ++_rebuildCount;
    _rebuilding.push_back(&root);
    Pass pass{++_passCounter, _epoch, {}};
    std::vector<GameObject*> selfSized;
    LayoutAxis(root, Axis::Horizontal, pass, selfSized);
    LayoutAxis(root, Axis::Vertical, pass, selfSized);
    // Marked before or by this rebuild (the root's own rect: a group above
    // places it).
    const bool marked = root._layoutState.marked;
    for (GameObject* node : pass.visited) {
        GameObject::LayoutState& s = node->_layoutState;
        s.marked = false;
        s.epoch = _epoch;
        s.size = SizeOf(*node);
    }
    _rebuilding.pop_back();
    // The marks inside are spent; what they meant to a group above is now
    // this node's mark.
    if (marked && ParentHasGroup(root)) MarkDirty(root);
}

void LayoutSystem::RebuildAll(RectTransform& rect) {
    // Forgetting the subtree's sizes makes every node in it look new.
    std::vector<GameObject*> stack{&rect.GetGameObject()};
    while (!stack.empty()) {
        GameObject* node = stack.back();
        stack.pop_back();
        node->_layoutState.epoch = 0;
        for (int i = 0; i < node->ChildCount(); ++i) stack.push_back(node->Child(i));
    }
    Rebuild(rect);
}

}  // namespace Engine
