#pragma once
// Component: a behaviour attached to a GameObject, with the lifecycle hooks
// the frame loop calls (Awake, OnEnable, Start, Update, LateUpdate, OnDisable,
// OnDestroy) and the routines it owns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class RectTransform;
class Scene;

// What the renderer draws a component as: set once by the drawable classes,
// so the frame's walk needs no casts to find them.
enum class DrawKind : std::uint8_t { None, Image, Text, Line, Particles, Mask, Group };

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
    DrawKind GetDrawKind() const { return _drawKind; }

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

    // The authored parts this component needs that read none: the fields a
    // template or the scene should have wired but left out (dump-scene
    // lists them). A part that is optional by design is never listed.
    virtual std::vector<std::string> UnwiredParts() const { return {}; }

    // Class name without namespace, as shown by dump-scene.
    std::string TypeName() const;
    // The demangled name with its namespaces ("TAVU::Visual::VFX").
    static std::string QualifiedTypeName(const std::type_info& type);
    // The same read from a plain class's mangled name ("N4TAVU6Visual3VFXE"),
    // or empty for any other (templates, local classes): those are left to
    // the C++ library's demangler, which the page goes without (it names
    // only plain classes, and keeps the mangled name of any other).
    static std::string PlainTypeName(std::string_view mangled);
    // A small number for the component's class, the same for every object
    // of it (ComponentCast keys on it).
    int ClassIndex() const { return _classIndex >= 0 ? _classIndex : FindClassIndex(); }
    // The same number, for the class T (as typeid(T) names it).
    template <typename T>
    static int ClassIndexOf() {
        static const int index = IndexOfClass(typeid(T));
        return index;
    }

protected:
    // None until the component is attached.
    GameObject* Owner() const { return _gameObject; }
    Component() = default;
    explicit Component(DrawKind kind) : _drawKind(kind) {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The frame loop keeps lists of the components that have these: the
    // empty defaults take a component off the list the first time they run
    // (so an override never calls them).
    virtual void Update() { _noUpdate = true; }
    virtual void LateUpdate() { _noLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    int FindClassIndex() const;
    static int IndexOfClass(const std::type_info& type);
    friend class GameObject;
    friend class Scene;
    friend class LayoutUtility;
    // LayoutUtility's record of this component's class, found on first use,
    // and its caps as bits (kLayoutCapsKnown once set).
    mutable const void* _layoutFacets = nullptr;
    mutable std::uint8_t _layoutCapBits = 0;
    mutable int _classIndex = -1;
    int _classSlot = -1;  // its place in the scene's list of its class
    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledState = false;  // OnEnable ran without a matching OnDisable
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    bool _noUpdate = false;      // found to have no Update of its own
    bool _noLateUpdate = false;  // found to have no LateUpdate of its own
    DrawKind _drawKind = DrawKind::None;
};

// dynamic_cast<T*>(component), with the cast itself done once per class:
// where T sits inside an object is the same for every object of its class.
// Searches by type cast every component they pass, and the runtime's cast
// (which compares type names) was most of a frame's game logic.
template <typename T>
T* ComponentCast(const Component* component) {
    constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNone = PTRDIFF_MIN + 1;
    static std::vector<std::ptrdiff_t> offsets;
    if (!component) return nullptr;
    auto* c = const_cast<Component*>(component);
    const auto index = static_cast<std::size_t>(c->ClassIndex());
    if (index >= offsets.size()) offsets.resize(index + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[index];
    if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNone;
    }
    if (offset == kNone) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

}  // namespace Engine
