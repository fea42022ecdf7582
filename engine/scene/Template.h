#pragma once
// Template<T>: an authored recipe (prefab) that builds a fresh object tree
// under a parent and returns its main component. Awake and OnEnable of the
// new tree run once the whole recipe has set it up.

#include <cassert>
#include <functional>
#include <utility>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

template <typename T>
class Template {
public:
    using Recipe = std::function<T*(Scene& scene, GameObject* parent)>;

    Template() = default;
    explicit Template(Recipe recipe) : _recipe(std::move(recipe)) {}

    explicit operator bool() const { return static_cast<bool>(_recipe); }

    T* Instantiate(GameObject* parent) const {
        assert(_recipe && "instantiating an empty template");
        Scene& scene = parent ? parent->GetScene() : *Scene::Active();
        scene.BeginBuild();
        T* made = _recipe(scene, parent);
        scene.EndBuild();
        return made;
    }

private:
    Recipe _recipe;
};

}  // namespace Engine
