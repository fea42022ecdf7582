#pragma once
// Scene: the tree of GameObjects and the frame loop that drives it: input,
// Start, Update, routines, tweens, LateUpdate, layout, render, then the
// freeing of what was destroyed during the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/GameObject.h"

namespace Engine {

class LayoutSystem;
class TweenManager;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game runs in (the last one created that still exists).
    static Scene* Active();

    // A UI node (with a RectTransform) unless plain is set.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr, bool plain = false);

    // Top-level objects in order.
    const GameObject::ChildList& Roots() const;
    // "Canvas/Board/Row1": a path from a top-level object.
    GameObject* Find(std::string_view path) const;

    // Live components of a type on active objects, in hierarchy order
    // (depth first, siblings in order, components in the order added).
    // Gathered from the scene's lists by class again only after the tree's
    // structure changed (GameObject::StructureGeneration), without walking
    // the tree; activity is read at each call.
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        Found& found = _found[std::type_index(typeid(T))];
        if (found.generation != GameObject::StructureGeneration()) {
            found.generation = GameObject::StructureGeneration();
            found.items.clear();
            for (const std::vector<Component*>& list : _byClass) {
                // Where T sits is the same for every object of one class.
                if (list.empty() || !ComponentCast<T>(list.front())) continue;
                for (Component* c : list) {
                    if (!c->_destroyed && c->_gameObject->_parent)
                        found.items.push_back({c, static_cast<void*>(ComponentCast<T>(c))});
                }
            }
            SortInHierarchyOrder(found.items);
        }
        std::vector<T*> out;
        out.reserve(found.items.size());
        for (const FoundItem& item : found.items) {
            if (item.component->IsAlive() && item.component->GetGameObject().ActiveInHierarchy())
                out.push_back(static_cast<T*>(item.typed));
        }
        return out;
    }
    template <typename T>
    T* FindObjectOfType() const {
        for (const auto& root : Roots()) {
            if (T* t = root->template GetComponentInChildren<T>(false)) return t;
        }
        return nullptr;
    }

    // Out at once (Refs read none; searches, layout, input and rendering
    // skip it), freed at the end of the frame. Its routines never resume.
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // Objects built between Begin and End get Awake and OnEnable only at the
    // end, once their recipe has set them up (nests).
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return _buildDepth > 0; }

    // One frame; realDelta is the measured time since the last frame, slept
    // the part of it the loop slept with nothing pending (Time::BeginFrame).
    void Frame(float realDelta, float slept = 0);
    // For a frame loop that sleeps when nothing moves: game seconds until a
    // frame is due on its own, after the last Frame. 0: at once (something
    // changed in the last frame and may go on, a tween or an animation runs,
    // a routine waits for the next frame, layout is dirty); infinity: only
    // input can change anything; otherwise the earliest timed routine wait.
    double SecondsUntilWake() const;
    // During the render step: whether this frame changed anything so far
    // (a frame run only to make sure, with nothing changed, need not draw).
    bool FrameChanged() const { return _changedLastFrame; }

    // Layout of every dirty node now (also part of each frame).
    void UpdateLayout();

    RoutineScheduler& Routines() { return _routines; }
    LayoutSystem& Layout() { return *_layout; }
    void MarkLayoutDirty(GameObject& object);
    // Children of `parent` from `index` on were added, removed, reordered,
    // shown or hidden; the ones before are as they were.
    void MarkLayoutChildrenChanged(GameObject& parent, int index);

    // Frame steps supplied by other layers.
    void SetInputStep(std::function<void()> step) { _inputStep = std::move(step); }
    void SetRenderStep(std::function<void()> step) { _renderStep = std::move(step); }
    // The tween manager the frame updates (default: TweenManager::Default()).
    void SetTweens(TweenManager* tweens) { _tweens = tweens; }

    // Frees everything destroyed so far (the end of a frame does this).
    void FlushDestroyed();

private:
    friend class GameObject;
    friend class Component;
    void Register(Component& component);
    void Sync(Component& component);
    void SyncTree(GameObject& object);
    void QueueStart(Component& component);
    void PendLayoutMark(GameObject& object);
    void MarkDestroyedTree(GameObject& object);
    void RunStarts();

    std::unique_ptr<GameObject> _root;
    RoutineScheduler _routines;
    std::unique_ptr<LayoutSystem> _layout;
    TweenManager* _tweens = nullptr;
    void RunUpdates(std::vector<Component*>& list, bool late);

    std::vector<Component*> _components;  // live, in creation order
    // Those of them that may have an Update (a LateUpdate), in the same order.
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Component*> _pendingBuild;
    std::vector<GameObject*> _pendingMarks;  // layout marks raised during a build
    std::vector<std::unique_ptr<GameObject>> _deadObjects;
    std::vector<std::unique_ptr<Component>> _deadComponents;
    std::function<void()> _inputStep;
    std::function<void()> _renderStep;
    int _buildDepth = 0;
    bool _changedLastFrame = true;  // see SecondsUntilWake
    // The components of each class (by Component::ClassIndex) not freed
    // yet, in no particular order: each knows its place (_classSlot).
    std::vector<std::vector<Component*>> _byClass;
    void Unlist(Component& component);
    // What FindObjectsOfType found per type, and at which structure.
    struct FoundItem {
        const Component* component;
        void* typed;  // the same object as the searched type
    };
    static void SortInHierarchyOrder(std::vector<FoundItem>& items);
    struct Found {
        std::uint64_t generation = 0;
        std::vector<FoundItem> items;
    };
    mutable std::unordered_map<std::type_index, Found> _found;
};

}  // namespace Engine
