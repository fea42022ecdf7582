#pragma once
// GameObject: a node of the scene with a name, an active flag, ordered
// children (owned), components and a transform (a RectTransform on UI nodes,
// a plain Transform otherwise).

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/LayoutInterfaces.h"

namespace Engine {

class Scene;
class Transform;
class RectTransform;

class GameObject final : public Object {
public:
    using ChildList =
        std::vector<std::unique_ptr<GameObject>, BlockPool::Allocator<std::unique_ptr<GameObject>>>;
    using ComponentList =
        std::vector<std::unique_ptr<Component>, BlockPool::Allocator<std::unique_ptr<Component>>>;

    // Only the scene makes objects (Scene::CreateObject).
    class Key {
        friend class Scene;
        Key() = default;
    };
    GameObject(Key, Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    RectTransform* GetRectTransform() const { return _rectTransform; }

    // Hierarchy. The hidden scene root is not a parent: Parent() reads none
    // for top-level objects.
    // Inline: every layout mark walks all the ancestors.
    GameObject* Parent() const { return (_parent && _parent->_parent) ? _parent : nullptr; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    GameObject* Child(int index) const {
        return _children.at(static_cast<std::size_t>(index)).get();
    }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    // "a/b/c" below this object; none when missing.
    GameObject* Find(std::string_view path) const;

    // Components, in the order they were added (the transform first).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Known(*raw);
        Attach(std::move(component));
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) out.push_back(t);
        }
        return out;
    }
    // This object first, then its children depth first; inactive objects are
    // skipped unless includeInactive.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then its parents.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent()) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const ComponentList& Components() const { return _components; }
    const ChildList& Children() const { return _children; }

    bool IsDestroyed() const { return _destroyed; }

    // What the layout interfaces of its components' classes add up to
    // (LayoutUtility's bits; enabled or not): a layout pass skips a node's
    // components for what none of them can be.
    std::uint8_t LayoutCapBits() const { return _layoutCapBits; }

    // Bumped on this node and every parent whenever something under it may
    // now draw elsewhere: a transform, a graphic, activation, children or
    // components. Renderers keep what the subtree covers against it.
    std::uint64_t SubtreeStamp() const {
        _batchStamp = 0;  // what changes after this read is new to the reader
        return _subtreeStamp;
    }
    void MarkSubtreeChanged() { MarkSubtreeChanged(NewStamp()); }
    // Also every node below whose rect stretches with this one's.
    void MarkStretchedSubtreeChanged();
    // The node moved or scaled as a whole: what it covers in its own space
    // is the same, its parents' is not.
    void MarkMoved() {
        if (_parent) _parent->MarkSubtreeChanged();
    }
    // A renderer's cache of what the subtree covers, in local space; valid
    // while `stamp` equals SubtreeStamp().
    struct CoverCache {
        std::uint64_t stamp = 0;
        std::uint64_t extra = 0;  // the renderer's own validity key
        bool bounded = false;
        bool empty = true;
        Rect bounds;
    };
    CoverCache& Cover() const { return _cover; }

    // Bumped whenever an object or a component is made, destroyed, moved to
    // another parent or reordered among its siblings (not by activity, nor by
    // moves in space): searches that cache what they found compare with it.
    static std::uint64_t StructureGeneration() { return _structureGeneration; }
    static void StructureChanged() { ++_structureGeneration; }

    // Changes whenever the layout recalculates this node's sizes (or may
    // have): with SubtreeStamp, a layout group's key to the sizes it read
    // from this child.
    std::uint64_t LayoutInputsStamp() const { return _layoutState.pass; }
    // In the layout pass now running over this node: the first child that
    // may have changed (moved, resized, added, removed or changed inside)
    // since the node was last laid out; the ones before are as that layout
    // left them. 0 when anything may have; ChildCount() or more when none.
    int LayoutChildrenChangedFrom() const { return _layoutState.passFrom; }
    static constexpr int kNoChildChanged = 0x7fffffff;
    // Index among the parent's children, looked up from where it was last.
    int IndexInParent() const {
        const auto& siblings = _parent->_children;
        const auto hint = static_cast<std::size_t>(_siblingHint);
        if (hint < siblings.size() && siblings[hint].get() == this) return _siblingHint;
        return SearchIndexInParent();
    }

private:
    // While templates build, all changes until the next read share one
    // stamp, so that marking stops at the first parent already marked
    // instead of climbing to the top for every setter of every new node.
    static std::uint64_t NewStamp() {
        if (_batchDepth == 0) return ++_stampCounter;
        if (_batchStamp == 0) _batchStamp = ++_stampCounter;
        return _batchStamp;
    }
    void MarkSubtreeChanged(std::uint64_t stamp) {
        // Parents already carrying this stamp were marked by the same change.
        for (GameObject* o = this; o && o->_subtreeStamp != stamp; o = o->_parent)
            o->_subtreeStamp = stamp;
    }
    void MarkStretched(std::uint64_t stamp);

    // What the layout knows of this node (LayoutSystem).
    struct LayoutState {
        bool marked = false;      // a change here or below not laid out yet
        std::uint64_t epoch = 0;  // when last laid out; 0: never
        std::uint64_t pass = 0, widthPass = 0;
        Vec2 size;  // its rect's size then
        // The first child changed since; its copy for the pass running now;
        // the first child the width pass went into.
        int changedFrom = 0, passFrom = 0, scanFrom = 0;
    };

    friend class Scene;
    friend class Transform;
    friend class RectTransform;
    friend class LayoutSystem;
    void Attach(std::unique_ptr<Component> component);
    // What a component made as exactly T is: its class and layout bits
    // from the type, without looking them up.
    template <typename T>
    static void Known(T& component) {
        component._classIndex = Component::ClassIndexOf<T>();
        component._layoutCapBits = LayoutCapBitsOfClass<T>() | kLayoutCapsKnown;
    }
    void RefreshLayoutCapBits();
    void RefreshActiveInHierarchy();
    int SearchIndexInParent() const;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components) {
            if (auto* t = ComponentCast<T>(c.get()); t && !c->_destroyed) out.push_back(t);
        }
        for (const auto& child : _children) child->CollectInChildren<T>(out, includeInactive);
    }

    Scene* _scene;
    std::string _name;
    GameObject* _parent = nullptr;  // the hidden root for top-level objects
    ChildList _children;
    ComponentList _components;
    Transform* _transform = nullptr;
    RectTransform* _rectTransform = nullptr;  // the transform again, when it is a rect
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;
    std::uint8_t _layoutCapBits = 0;
    // Scene: what a build marked here, handed to the layout when it ends:
    // the node itself, or only its children from this index on.
    bool _layoutMarkPending = false;
    bool _layoutMarkWhole = false;
    int _layoutMarkFrom = kNoChildChanged;
    std::uint64_t _subtreeStamp = ++_stampCounter;
    mutable CoverCache _cover;
    LayoutState _layoutState;
    mutable int _siblingHint = 0;
    // Children whose rect stretches with this one's (anchors apart).
    int _stretchedChildren = 0;
    static inline std::uint64_t _stampCounter = 0;
    static inline int _batchDepth = 0;  // builds under way (Scene)
    static inline std::uint64_t _batchStamp = 0;
    static inline std::uint64_t _structureGeneration = 1;
};

template <typename T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace Engine
