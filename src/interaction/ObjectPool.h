#pragma once
// Pooling::ObjectPool<T>: reusable scene objects cloned from one template, so
// short-lived visuals (the chain's link lines) are switched off and on instead
// of being made and destroyed. The scene owns the members (they are children
// of Parent or of whoever took them); the pool only keeps Refs to them.

#include <algorithm>
#include <deque>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

namespace Pooling {

// Told that its member has just gone back into the pool.
class IResetable {
public:
    virtual ~IResetable() = default;
    virtual void Reset() = 0;
};

template <typename T>
class ObjectPool {
public:
    explicit ObjectPool(Engine::Template<T> templ, int capacity = 0,
                        Engine::Transform* parent = nullptr)
        : _parent(parent), _template(std::move(templ)) {
        SetCapacity(capacity);
    }

    const Engine::Template<T>& Template() const { return _template; }
    void SetTemplate(Engine::Template<T> templ) { _template = std::move(templ); }
    Engine::Transform* Parent() const { return _parent.Get(); }
    void SetParent(Engine::Transform* parent) { _parent = parent; }

    // Owned members, idle or handed out (members destroyed elsewhere too).
    int Capacity() const { return static_cast<int>(_pulledObjects.size()); }
    // Grows by cloning, shrinks by destroying idle members first. Members
    // destroyed elsewhere cannot be removed one by one, so shrinking forgets
    // them all first; that is what lets it end.
    void SetCapacity(int value) {
        value = std::max(value, 0);
        while (Capacity() < value) CreateObject();
        if (Capacity() > value) ForgetDestroyed();
        while (Capacity() > value) {
            T* victim = nullptr;
            if (!_inactiveObjects.empty()) {
                victim = _inactiveObjects.front().Get();
                _inactiveObjects.pop_front();
            } else {
                victim = _pulledObjects.front().Get();
            }
            RemoveObject(victim);
        }
    }
    int InactiveCount() const { return static_cast<int>(_inactiveObjects.size()); }

    // Takes a member back (or adopts a new one): idle, inactive, under Parent.
    // A member pushed twice is queued twice, as callers never do that.
    void Push(T* obj, bool waitAnimation = false) {
        (void)waitAnimation;
        if (!obj || !obj->IsAlive()) return;
        if (!Owns(obj)) _pulledObjects.emplace_back(obj);
        _inactiveObjects.emplace_back(obj);
        obj->GetTransform().SetParent(_parent.Get(), false);
        obj->GetGameObject().SetActive(false);
        for (IResetable* resetable : obj->GetGameObject().template GetComponents<IResetable>()) {
            resetable->Reset();
        }
    }
    void Push(const std::vector<T*>& objects) {
        for (T* obj : objects) Push(obj, false);
    }

    // Hands out the oldest idle member, growing by one when none is idle.
    // It stays a child of Parent.
    T* Pop(bool autoEnable = true) {
        while (true) {
            if (_inactiveObjects.empty()) SetCapacity(Capacity() + 1);
            T* member = _inactiveObjects.front().Get();
            _inactiveObjects.pop_front();
            if (!member) {  // destroyed elsewhere: the next one, enabled
                autoEnable = true;
                continue;
            }
            if (autoEnable) member->GetGameObject().SetActive(true);
            return member;
        }
    }

    void Clear() { SetCapacity(0); }

    // Takes back every member that is handed out.
    void PushAll() {
        std::vector<T*> out;
        for (const Engine::Ref<T>& member : _pulledObjects) {
            T* m = member.Get();
            if (m && !IsIdle(m) && std::find(out.begin(), out.end(), m) == out.end())
                out.push_back(m);
        }
        for (T* m : out) Push(m, false);
    }

    // Creates capacity members, one a frame. The routine belongs to owner.
    Engine::RoutineHandle DoCreateObject(Engine::Component& owner, int capacity) {
        return owner.StartRoutine(CreateOverFrames(this, capacity));
    }

    // Clones the template at the scene's root and keeps the clone idle.
    T* CreateObject() {
        T* clone = _template.Instantiate(nullptr);
        Push(clone, false);
        return clone;
    }

    // Forgets and destroys one member (it stays queued if it was idle).
    void RemoveObject(T* obj) {
        if (!obj || !obj->IsAlive()) return;
        std::erase_if(_pulledObjects, [obj](const Engine::Ref<T>& m) { return m.Get() == obj; });
        obj->GetScene().Destroy(&obj->GetGameObject());
    }

private:
    static Engine::Routine CreateOverFrames(ObjectPool* pool, int capacity) {
        for (int i = 0; i < capacity; ++i) {
            pool->CreateObject();
            co_await Engine::NextFrame();
        }
    }

    bool Owns(const T* obj) const {
        return std::any_of(_pulledObjects.begin(), _pulledObjects.end(),
                           [obj](const Engine::Ref<T>& m) { return m.Get() == obj; });
    }
    bool IsIdle(const T* obj) const {
        return std::any_of(_inactiveObjects.begin(), _inactiveObjects.end(),
                           [obj](const Engine::Ref<T>& m) { return m.Get() == obj; });
    }
    void ForgetDestroyed() {
        std::erase_if(_pulledObjects, [](const Engine::Ref<T>& m) { return !m; });
        std::erase_if(_inactiveObjects, [](const Engine::Ref<T>& m) { return !m; });
    }

    Engine::Ref<Engine::Transform> _parent;
    Engine::Template<T> _template;
    std::vector<Engine::Ref<T>> _pulledObjects;
    std::deque<Engine::Ref<T>> _inactiveObjects;
};

}  // namespace Pooling
