/*
 * Passes changed hints on by marking the element's own node for layout.
 */
#include "engine/scene/LayoutElement.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace Engine {

void LayoutElement::SetDirty() {
    GetScene().MarkLayoutDirty(GetGameObject());
}

}  // namespace Engine
