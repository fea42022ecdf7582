#include "engine/scene/LayoutSystem.h"

#include "engine/scene/GameObject.h"

namespace Engine {

void LayoutSystem::MarkDirty(GameObject& object) { _dirty.emplace_back(&object); }

void LayoutSystem::Update() { _dirty.clear(); }

}  // namespace Engine
