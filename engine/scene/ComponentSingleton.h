#pragma once
// ComponentSingleton<T>: base of the scene components of which one live
// instance is used, reached through T::Instance(). A missing instance is
// found by a scene search, else made on a new object named after T; a second
// instance destroys itself (the component only) when it is created.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

template <typename T>
class ComponentSingleton : public Engine::Component {
public:
    static T* Instance() {
        if (!_instance) {
            Engine::Scene* scene = Engine::Scene::Active();
            if (!scene) return nullptr;
            _instance = scene->FindObjectOfType<T>();
            if (!_instance) {
                Engine::GameObject& holder = scene->CreateObject(FullTypeName(), nullptr, true);
                // Its creation hook registers it.
                T* made = holder.AddComponent<T>();
                if (!_instance) _instance = made;
            }
        }
        return _instance.Get();
    }

    static void SetInstance(T* value) {
        if (!value) {
            _instance = nullptr;
        } else if (!_instance) {
            _instance = value;
        } else if (_instance.Get() != value) {
            value->GetScene().Destroy(static_cast<Engine::Component*>(value));
        }
    }

protected:
    // The creation hook: subclasses call it first.
    void Awake() override { SetInstance(static_cast<T*>(this)); }
    // The destruction hook: subclasses call it last.
    void OnDestroy() override { _instance = nullptr; }

private:
    // "TAVU::Visual::VFXController" reads as "TAVU.Visual.VFXController".
    static std::string FullTypeName() {
        std::string name = Engine::Component::QualifiedTypeName(typeid(T));
        std::string out;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
                out += '.';
                ++i;
            } else {
                out += name[i];
            }
        }
        return out;
    }

    static inline Engine::Ref<T> _instance;
};

}  // namespace Engine
