#pragma once
// Component: a behaviour attached to a GameObject, with the lifecycle hooks
// the frame loop calls (Awake, OnEnable, Start, Update, LateUpdate, OnDisable,
// OnDestroy) and the routines it owns.

#include <string>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class RectTransform;
class Scene;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    // None on a plain node.
    RectTransform* GetRectTransform() const;
    Scene& GetScene() const;

    // The component's own switch; hooks run only while it and its object
    // are active.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _enabledState; }

    template <typename T>
    T* GetComponent() const;

    // Runs the routine up to its first wait inside this call; it stops when
    // this component is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // True while the component changes what is shown on its own, frame by
    // frame (an animation, particles, a scroll gliding, a sound to feed):
    // the frame loop keeps running while any enabled component says so, and
    // may sleep otherwise.
    virtual bool NeedsFrames() const { return false; }

    // Class name without namespace, as shown by dump-scene.
    std::string TypeName() const;
    // The demangled name with its namespaces ("TAVU::Visual::VFX").
    static std::string QualifiedTypeName(const std::type_info& type);

protected:
    Component() = default;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledState = false;  // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
};

}  // namespace Engine
