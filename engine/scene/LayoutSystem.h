#pragma once
// LayoutSystem: remembers which nodes changed and recomputes the layout of
// those nodes (and the layout groups that contain them) once per frame.

#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class Scene;
class GameObject;

class LayoutSystem {
public:
    explicit LayoutSystem(Scene& scene) : _scene(scene) {}
    void MarkDirty(GameObject& object);
    // Recomputes what was marked; nothing when nothing was.
    void Update();
    bool HasDirty() const { return !_dirty.empty(); }

private:
    Scene& _scene;
    std::vector<Ref<GameObject>> _dirty;
};

}  // namespace Engine
