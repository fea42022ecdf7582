#pragma once
// LayoutSystem: remembers which nodes changed and recomputes the layout of
// those nodes (and the layout groups that contain them) once per frame.
//
// A rebuild of a node's subtree goes axis by axis, x first: sizes bottom-up
// (CalculateLayoutInput*), then rects top-down (on each node its fitters,
// then its groups), so heights may depend on the widths just set. Marks
// raised by the rebuild's own driving of rects inside that subtree are
// dropped; an idle frame does no layout work. A rebuild goes only into the
// children marked since they were last laid out, or whose rects it resized:
// a row that grows reaches its ancestors, not its siblings' contents.
// Each node remembers the first of its children that changed since its
// last layout, and its layout group the offsets it reached there: posting
// to a long list reads and places the new row, not the rows before it.

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Scene;
class GameObject;
class RectTransform;

class LayoutSystem {
public:
    explicit LayoutSystem(Scene&) {}
    void MarkDirty(GameObject& object);
    // Children of `parent` from `index` on were added, removed, reordered,
    // shown or hidden, and nothing else of `parent` changed.
    void ChildrenChanged(GameObject& parent, int index);
    // `object` was moved without asking for a layout: the layout group
    // placing it places it again when it next runs.
    void NoteMoved(GameObject& object);
    // Recomputes what was marked; nothing when nothing was.
    void Update();
    bool HasDirty() const { return !_dirty.empty(); }

    // Lays out the subtree of one node now, the node's own controllers
    // included (over all its children), going into what changed below it.
    void Rebuild(RectTransform& rect);
    // The same, going into every node of the subtree.
    void RebuildAll(RectTransform& rect);
    // Something every layout reads changed (the default fonts): the next
    // rebuilds go into every node.
    static void InvalidateAll();
    // Remembers a change on `object` that its next rebuild must go into,
    // without asking for one.
    void Touch(GameObject& object);
    // Subtree rebuilds done so far (forced ones included).
    std::uint64_t RebuildCount() const { return _rebuildCount; }

    // The node whose rebuild covers a change on `object`: the topmost of it
    // and the parents reached while each parent carries a layout group.
    static GameObject& LayoutRootOf(GameObject& object);

private:
    struct Pass;
    void CalculateInputs(GameObject& node, Axis axis, Pass& pass,
                         std::vector<GameObject*>& selfSized, bool all = false);
    void SetLayouts(GameObject& node, Axis axis, Pass& pass);
    void LayoutAxis(GameObject& root, Axis axis, Pass& pass, std::vector<GameObject*>& selfSized);
    void CollectRoots(GameObject& object, std::vector<GameObject*>& roots) const;
    // Rebuild, the root's controllers going only into what changed too.
    void RebuildChanged(GameObject& root);
    bool IsOwnMark(const GameObject& object) const;
    // Laid out since it was last marked.
    bool IsLaidOut(const GameObject& object) const;
    // Every parent from `object` up learns which of its children changed.
    static void NoteChangedChildren(GameObject& object);

    std::vector<Ref<GameObject>> _dirty;
    // Subtrees being rebuilt now (a controller may force a nested rebuild).
    std::vector<GameObject*> _rebuilding;
    std::uint64_t _rebuildCount = 0;
    std::uint64_t _passCounter = 0;
    // Nodes laid out in an older epoch count as never laid out.
    static inline std::uint64_t _epoch = 1;
};

}  // namespace Engine
