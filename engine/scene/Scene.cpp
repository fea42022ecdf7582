#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Time.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

namespace {
// Live scenes in creation order; the last is the active one. Scenes may be
// destroyed in any order.
std::vector<Scene*>& LiveScenes() {
    static std::vector<Scene*> scenes;
    return scenes;
}

std::size_t CountComponents(const GameObject& object) {
    std::size_t n = object.Components().size();
    for (const auto& child : object.Children()) n += CountComponents(*child);
    return n;
}

void Collect(GameObject& object, std::vector<Ref<Component>>& out) {
    for (const auto& c : object.Components()) out.emplace_back(c.get());
    for (const auto& child : object.Children()) Collect(*child, out);
}

// Counted first: growing the list a Ref at a time showed in clearing a board.
void CollectComponents(GameObject& object, std::vector<Ref<Component>>& out) {
    out.reserve(out.size() + CountComponents(object));
    Collect(object, out);
}

template <typename List>
void CollectRawInto(GameObject& object, List& out) {
    for (const auto& c : object.Components()) out.push_back(c.get());
    for (const auto& child : object.Children()) CollectRawInto(*child, out);
}
template <typename List>
void CollectRaw(GameObject& object, List& out) {
    out.reserve(out.size() + CountComponents(object));
    CollectRawInto(object, out);
}
}  // namespace

Scene::Scene() : _layout(std::make_unique<LayoutSystem>(*this)) {
    _root = std::make_unique<GameObject>(GameObject::Key{}, *this, "<root>");
    _root->Attach(std::make_unique<Transform>());
    LiveScenes().push_back(this);
}

Scene::~Scene() {
    // Tear down like a destroy of everything: OnDisable, then OnDestroy.
    while (!_root->_children.empty()) Destroy(_root->_children.back().get());
    FlushDestroyed();
    _routines.StopEverything();
    std::erase(LiveScenes(), this);
}

Scene* Scene::Active() {
    return LiveScenes().empty() ? nullptr : LiveScenes().back();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent, bool plain) {
    GameObject* target = parent ? parent : _root.get();
    assert(!target->_destroyed && "creating an object under a destroyed parent");
    auto object = std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name));
    GameObject& o = *object;
    o._parent = target;
    o._activeInHierarchy = target->_activeInHierarchy;
    target->_children.push_back(std::move(object));
    const int index = static_cast<int>(target->_children.size()) - 1;
    o._siblingHint = index;
    if (plain) {
        auto transform = std::make_unique<Transform>();
        GameObject::Known(*transform);
        o._transform = transform.get();
        o.Attach(std::move(transform));
    } else {
        auto transform = std::make_unique<RectTransform>();
        GameObject::Known(*transform);
        o._transform = o._rectTransform = transform.get();
        o.Attach(std::move(transform));
    }
    o.MarkSubtreeChanged();
    ++Transform::_generation;
    GameObject::StructureChanged();
    MarkLayoutChildrenChanged(*target, index);
    return o;
}

const GameObject::ChildList& Scene::Roots() const {
    return _root->_children;
}

GameObject* Scene::Find(std::string_view path) const {
    return _root->Find(path);
}

void Scene::Register(Component& component) {
    const auto index = static_cast<std::size_t>(component.ClassIndex());
    if (index >= _byClass.size()) _byClass.resize(index + 1);
    component._classSlot = static_cast<int>(_byClass[index].size());
    _byClass[index].push_back(&component);
    _components.push_back(&component);
    _updaters.push_back(&component);
    _lateUpdaters.push_back(&component);
    if (_buildDepth > 0)
        _pendingBuild.emplace_back(&component);
    else
        Sync(component);
}

void Scene::Sync(Component& c) {
    auto wanted = [&] {
        return _buildDepth == 0 && !c._destroyed && c._gameObject->_activeInHierarchy;
    };
    bool want = wanted();
    if (want && !c._awoken) {
        c._awoken = true;
        c.Awake();
        want = wanted();  // Awake may have turned it off
    }
    if (want && c._enabled && !c._enabledState) {
        c._enabledState = true;
        if (!c._started) QueueStart(c);
        c.OnEnable();
    } else if ((!want || !c._enabled) && c._enabledState) {
        c._enabledState = false;
        c.OnDisable();
    }
}

void Scene::Unlist(Component& component) {
    auto& list = _byClass[static_cast<std::size_t>(component.ClassIndex())];
    const auto slot = static_cast<std::size_t>(component._classSlot);
    assert(slot < list.size() && list[slot] == &component);
    list[slot] = list.back();
    list[slot]->_classSlot = static_cast<int>(slot);
    list.pop_back();
    component._classSlot = -1;
}

void Scene::SortInHierarchyOrder(std::vector<FoundItem>& items) {
    if (items.size() < 2) return;
    // Each item's place from the top down: the sibling index of every node
    // on the way, then the component's index on its object.
    std::vector<int> places;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // into places
    spans.reserve(items.size());
    for (const FoundItem& item : items) {
        const std::size_t begin = places.size();
        const GameObject& object = item.component->GetGameObject();
        const auto& components = object._components;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (components[i].get() == item.component) {
                places.push_back(static_cast<int>(i));
                break;
            }
        }
        for (const GameObject* o = &object; o->_parent; o = o->_parent)
            places.push_back(o->IndexInParent());
        std::reverse(places.begin() + static_cast<std::ptrdiff_t>(begin), places.end());
        spans.emplace_back(begin, places.size() - begin);
    }
    std::vector<std::size_t> order(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // A node's components come before its children's: the component index
    // is compared only between items of one object, whose paths are equal.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto pa = places.begin() + static_cast<std::ptrdiff_t>(spans[a].first);
        const auto pb = places.begin() + static_cast<std::ptrdiff_t>(spans[b].first);
        const std::size_t na = spans[a].second, nb = spans[b].second;
        const std::size_t n = std::min(na, nb);
        const auto diff = std::mismatch(pa, pa + static_cast<std::ptrdiff_t>(n), pb);
        if (diff.first != pa + static_cast<std::ptrdiff_t>(n)) {
            // Differing at the last entry of the shorter one: that entry is
            // its component index against a sibling index of the other.
            const std::size_t at = static_cast<std::size_t>(diff.first - pa);
            if (at + 1 == na && na < nb) return true;
            if (at + 1 == nb && nb < na) return false;
            return *diff.first < *diff.second;
        }
        return na < nb;
    });
    std::vector<FoundItem> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : order) sorted.push_back(items[i]);
    items.swap(sorted);
}

void Scene::SyncTree(GameObject& object) {
    if (_buildDepth > 0) return;
    std::vector<Ref<Component>> components;
    CollectComponents(object, components);
    for (auto& ref : components) {
        if (Component* c = ref.Get()) Sync(*c);
    }
}

void Scene::QueueStart(Component& c) {
    if (c._startQueued) return;
    c._startQueued = true;
    _startQueue.emplace_back(&c);
}

void Scene::BeginBuild() {
    ++_buildDepth;
    ++GameObject::_batchDepth;
}

void Scene::EndBuild() {
    assert(_buildDepth > 0);
    if (--GameObject::_batchDepth == 0) GameObject::_batchStamp = 0;
    if (--_buildDepth > 0) return;
    // Nothing is freed during a build: the pointers are good.
    for (GameObject* object : _pendingMarks) {
        object->_layoutMarkPending = false;
        if (object->_layoutMarkWhole)
            MarkLayoutDirty(*object);
        else
            MarkLayoutChildrenChanged(*object, object->_layoutMarkFrom);
        object->_layoutMarkWhole = false;
        object->_layoutMarkFrom = GameObject::kNoChildChanged;
    }
    _pendingMarks.clear();
    // Nor during the Sync calls (freeing waits for the end of the frame):
    // a component destroyed meanwhile is only marked so.
    std::vector<Component*> pending;
    pending.swap(_pendingBuild);
    for (Component* c : pending) {
        if (!c->_destroyed) Sync(*c);
    }
    // Keep the buffer for the next build: a template makes dozens of these.
    pending.clear();
    if (_pendingBuild.empty()) _pendingBuild.swap(pending);
}

void Scene::MarkDestroyedTree(GameObject& object) {
    object._destroyed = true;
    object.MarkDestroyed();
    for (auto& c : object._components) {
        c->_destroyed = true;
        c->MarkDestroyed();
    }
    for (auto& child : object._children) MarkDestroyedTree(*child);
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->_destroyed || object == _root.get()) return;
    // OnDisable first, while everything can still be reached. Nothing is
    // freed before the end of the frame, so the pointers stay good whatever
    // a handler destroys.
    std::vector<Component*, BlockPool::Allocator<Component*>> components;
    CollectRaw(*object, components);
    for (Component* c : components) {
        if (!c->_destroyed && c->_enabledState) {
            c->_enabledState = false;
            c->OnDisable();
        }
    }
    if (object->_destroyed) return;  // an OnDisable destroyed it already
    MarkDestroyedTree(*object);
    // Once for the whole subtree: its owners read none now.
    _routines.StopOrphaned();
    GameObject* parent = object->_parent;
    auto& siblings = parent->_children;
    const int index = object->IndexInParent();
    const auto it = siblings.begin() + index;
    if (object->_rectTransform && object->_rectTransform->Stretches()) --parent->_stretchedChildren;
    _deadObjects.push_back(std::move(*it));
    siblings.erase(it);
    parent->MarkSubtreeChanged();
    ++Transform::_generation;
    GameObject::StructureChanged();
    MarkLayoutChildrenChanged(*parent, index);
}

void Scene::Destroy(Component* component) {
    if (!component || component->_destroyed) return;
    if (dynamic_cast<Transform*>(component)) {
        Destroy(&component->GetGameObject());  // a node cannot lose its transform
        return;
    }
    if (component->_enabledState) {
        component->_enabledState = false;
        component->OnDisable();
    }
    if (component->_destroyed) return;
    component->_destroyed = true;
    component->MarkDestroyed();
    _routines.StopAll(component);
    auto& list = component->_gameObject->_components;
    auto it = std::find_if(list.begin(), list.end(),
                           [component](const auto& c) { return c.get() == component; });
    assert(it != list.end());
    _deadComponents.push_back(std::move(*it));
    list.erase(it);
    component->_gameObject->RefreshLayoutCapBits();
    component->_gameObject->MarkSubtreeChanged();
    GameObject::StructureChanged();
    MarkLayoutDirty(*component->_gameObject);
}

void Scene::FlushDestroyed() {
    while (!_deadObjects.empty() || !_deadComponents.empty()) {
        auto objects = std::move(_deadObjects);
        auto components = std::move(_deadComponents);
        _deadObjects.clear();
        _deadComponents.clear();
        for (auto& o : objects) {
            // Refs read none now, so walk the raw tree.
            std::vector<GameObject*> stack{o.get()};
            while (!stack.empty()) {
                GameObject* g = stack.back();
                stack.pop_back();
                for (auto& c : g->_components) {
                    if (c->_awoken) c->OnDestroy();
                    Unlist(*c);
                }
                for (auto& child : g->_children) stack.push_back(child.get());
            }
        }
        for (auto& c : components) {
            if (c->_awoken) c->OnDestroy();
            Unlist(*c);
        }
        std::erase_if(_components, [](Component* c) { return c->_destroyed; });
        std::erase_if(_updaters, [](Component* c) { return c->_destroyed; });
        std::erase_if(_lateUpdaters, [](Component* c) { return c->_destroyed; });
        objects.clear();
        components.clear();
    }
}

void Scene::RunStarts() {
    // Components enabled by a Start get theirs in the same pass.
    for (int guard = 0; guard < 16 && !_startQueue.empty(); ++guard) {
        auto queue = std::move(_startQueue);
        _startQueue.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->_startQueued = false;
            if (c->_started || !c->_enabledState) continue;
            c->_started = true;
            c->Start();
        }
    }
}

void Scene::MarkLayoutDirty(GameObject& object) {
    if (object._destroyed || &object == _root.get()) return;
    if (_buildDepth > 0) {
        PendLayoutMark(object);
        object._layoutMarkWhole = true;
        return;
    }
    _layout->MarkDirty(object);
}

void Scene::MarkLayoutChildrenChanged(GameObject& parent, int index) {
    if (parent._destroyed || &parent == _root.get()) return;
    if (_buildDepth > 0) {
        PendLayoutMark(parent);
        parent._layoutMarkFrom = std::min(parent._layoutMarkFrom, index);
        return;
    }
    _layout->ChildrenChanged(parent, index);
}

void Scene::PendLayoutMark(GameObject& object) {
    // A recipe sets each new node up with a burst of setters, and marks the
    // parent with every child it adds: the layout hears of each node once,
    // in the order first marked, when the build ends (a mark of the whole
    // node covers one of its children).
    if (object._layoutMarkPending) return;
    object._layoutMarkPending = true;
    _pendingMarks.push_back(&object);
}

void Scene::UpdateLayout() {
    _layout->Update();
}

void Scene::RunUpdates(std::vector<Component*>& list, bool late) {
    // Components made during the pass are appended and wait for the next frame.
    const std::size_t count = list.size();
    bool lacking = false;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->_destroyed || !c->_enabledState || !c->_started) continue;
        if (late) {
            c->LateUpdate();
            lacking = lacking || c->_noLateUpdate;
        } else {
            c->Update();
            lacking = lacking || c->_noUpdate;
        }
    }
    if (!lacking) return;
    if (late) {
        std::erase_if(list, [](Component* c) { return c->_noLateUpdate; });
    } else {
        std::erase_if(list, [](Component* c) { return c->_noUpdate; });
    }
}

void Scene::Frame(float realDelta, float slept) {
    Time::BeginFrame(realDelta, slept);
    if (_inputStep) _inputStep();
    // What this frame does that may go on in the next one (SecondsUntilWake).
    const std::uint64_t activity = _routines.Activity();
    const bool starts = !_startQueue.empty();
    const bool tweening = (_tweens ? *_tweens : TweenManager::Default()).ActiveCount() > 0;
    RunStarts();
    RunUpdates(_updaters, false);
    _routines.Tick();
    (_tweens ? *_tweens : TweenManager::Default()).Update(Time::DeltaTime());
    RunUpdates(_lateUpdaters, true);
    const bool relaid = _layout->HasDirty();
    UpdateLayout();
    _changedLastFrame = starts || tweening || relaid || _routines.Activity() != activity;
    if (_renderStep) _renderStep();
    if (!_deadObjects.empty() || !_deadComponents.empty()) _changedLastFrame = true;
    FlushDestroyed();
}

double Scene::SecondsUntilWake() const {
    // One more frame after any change: a handler or a condition may react to it.
    if (_changedLastFrame || !_startQueue.empty() || _layout->HasDirty()) return 0;
    if ((_tweens ? *_tweens : TweenManager::Default()).ActiveCount() > 0) return 0;
    for (const Component* c : _components) {
        if (!c->_destroyed && c->_enabledState && c->NeedsFrames()) return 0;
    }
    return _routines.SecondsUntilNextResume();
}

}  // namespace Engine
