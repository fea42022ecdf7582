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
    if (!(node.LayoutCapBits() & kLayoutSelfController)) return false;
    for (const auto& c : node.Components()) {
        if (LayoutUtility::IsLive(*c) && (LayoutUtility::CapBitsOf(*c) & kLayoutSelfController))
            return true;
    }
    return false;
}

// The controllers that size their own node (fitters).
void RunSelfControllers(GameObject& node, Axis axis) {
    if (!(node.LayoutCapBits() & kLayoutSelfController)) return;
    const auto& components = node.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!LayoutUtility::IsLive(*c) || !(LayoutUtility::CapBitsOf(*c) & kLayoutSelfController))
            continue;
        ILayoutController* controller = LayoutUtility::AsController(*c);
        if (axis == Axis::Horizontal)
            controller->SetLayoutHorizontal();
        else
            controller->SetLayoutVertical();
    }
}

// The node's groups (and other controllers of its children), and the first
// child they may have moved or resized: 0 unless every controller is a
// group that says, and every child is one a group places.
int RunGroups(GameObject& node, Axis axis) {
    if (!(node.LayoutCapBits() & kLayoutController)) return 0;
    int first = GameObject::kNoChildChanged;
    bool any = false;
    const auto& components = node.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!LayoutUtility::IsLive(*c)) continue;
        const std::uint8_t caps = LayoutUtility::CapBitsOf(*c);
        if (!(caps & kLayoutController) || (caps & kLayoutSelfController)) continue;
        ILayoutController* controller = LayoutUtility::AsController(*c);
        if (axis == Axis::Horizontal)
            controller->SetLayoutHorizontal();
        else
            controller->SetLayoutVertical();
        any = true;
        first = (caps & kLayoutGroup)
                    ? std::min(first, LayoutUtility::AsGroup(*c)->ChildrenLaidOutFrom())
                    : 0;
    }
    return any ? first : 0;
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
    // `all`: its children are all gone into, changed or not.
    void Visit(GameObject& node, bool all = false) {
        GameObject::LayoutState& s = node._layoutState;
        if (s.pass != id) {
            s.pass = id;
            s.widthPass = 0;
            visited.push_back(&node);
            // Changes from here on are for the next pass.
            s.passFrom = s.epoch == epoch ? s.changedFrom : 0;
            s.scanFrom = s.passFrom;
            s.changedFrom = GameObject::kNoChildChanged;
        }
        if (all) s.passFrom = s.scanFrom = 0;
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
    pass.Visit(node, all);
    // Children before the first changed one are clean; in the height pass,
    // so are those before the first the width pass went into.
    const GameObject::LayoutState& s = node._layoutState;
    const int first = axis == Axis::Horizontal ? s.passFrom : s.scanFrom;
    for (int i = first; i < node.ChildCount(); ++i) {
        GameObject& child = *node.Child(i);
        if (child.ActiveInHierarchy() && (all || pass.NeedsInputs(child, axis)))
            CalculateInputs(child, axis, pass, selfSized, all);
    }
    const auto& components = node.Components();
    const bool elements = (node.LayoutCapBits() & kLayoutElement) != 0;
    for (std::size_t i = 0; elements && i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!LayoutUtility::IsLive(*c) || !(LayoutUtility::CapBitsOf(*c) & kLayoutElement))
            continue;
        ILayoutElement* e = LayoutUtility::AsElement(*c);
        if (axis == Axis::Horizontal)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
    if (HasSelfController(node)) selfSized.push_back(&node);
}

// The node's fitters, then its groups, then the children whose rects or
// contents changed: none before the first changed child or the first one
// its groups placed anew.
void LayoutSystem::SetLayouts(GameObject& node, Axis axis, Pass& pass) {
    pass.Visit(node);
    GameObject::LayoutState& s = node._layoutState;
    if (axis == Axis::Horizontal) s.widthPass = pass.id;
    RunSelfControllers(node, axis);
    const int placed = RunGroups(node, axis);
    int first = std::min(axis == Axis::Horizontal ? s.passFrom : s.scanFrom, placed);
    if (axis == Axis::Horizontal) s.scanFrom = first;
    for (int i = first; i < node.ChildCount(); ++i) {
        GameObject& child = *node.Child(i);
        if (!child.ActiveInHierarchy() || !pass.NeedsLayout(child, axis)) continue;
        // An unmarked subtree entered only because its width changed: sizes
        // inside it may follow that width (a bubble's share of the chat).
        if (axis == Axis::Horizontal && pass.Clean(child)) {
            std::vector<GameObject*> selfSized;
            CalculateInputs(child, axis, pass, selfSized, true);
            for (auto it = selfSized.rbegin(); it != selfSized.rend(); ++it)
                RunSelfControllers(**it, axis);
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
    for (auto it = selfSized.rbegin(); it != selfSized.rend(); ++it) RunSelfControllers(**it, axis);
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
    // The common case first: a group placing its children in the pass running now.
    const GameObject* parent = object.Parent();
    if (parent && parent->_layoutState.pass == _passCounter) return true;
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

void LayoutSystem::NoteChangedChildren(GameObject& object) {
    for (GameObject* o = &object; GameObject* parent = o->Parent(); o = parent) {
        int& from = parent->_layoutState.changedFrom;
        from = std::min(from, o->IndexInParent());
    }
}

void LayoutSystem::Touch(GameObject& object) {
    // All the way up: a rebuild clears the nodes it went into, which may
    // leave a marked node under a cleared parent.
    for (GameObject* o = &object; o; o = o->Parent()) o->_layoutState.marked = true;
    NoteChangedChildren(object);
}

void LayoutSystem::InvalidateAll() {
    ++_epoch;
}

void LayoutSystem::MarkDirty(GameObject& object) {
    if (!_rebuilding.empty() && IsOwnMark(object)) return;
    // What changed on the node itself may concern how it places every child.
    object._layoutState.changedFrom = 0;
    Touch(object);
    // Setters come in bursts on one node (anchors, size, position).
    if (!_dirty.empty() && _dirty.back().Get() == &object) return;
    _dirty.emplace_back(&object);
}

void LayoutSystem::ChildrenChanged(GameObject& parent, int index) {
    // Kept even when the change comes from a rebuild: the children's list
    // is read again only from the first changed child.
    int& from = parent._layoutState.changedFrom;
    from = std::min(from, index);
    if (!_rebuilding.empty() && IsOwnMark(parent)) return;
    Touch(parent);
    if (!_dirty.empty() && _dirty.back().Get() == &parent) return;
    _dirty.emplace_back(&parent);
}

void LayoutSystem::NoteMoved(GameObject& object) {
    GameObject* parent = object.Parent();
    if (!parent || (!_rebuilding.empty() && IsOwnMark(object))) return;
    int& from = parent->_layoutState.changedFrom;
    from = std::min(from, object.IndexInParent());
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
            if (rt && root->ActiveInHierarchy()) RebuildChanged(*root);
        }
    }
}

void LayoutSystem::Rebuild(RectTransform& rect) {
    rect.GetGameObject()._layoutState.changedFrom = 0;
    RebuildChanged(rect.GetGameObject());
}

void LayoutSystem::RebuildChanged(GameObject& root) {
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
