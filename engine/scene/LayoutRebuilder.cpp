/*
 * Forwards to the rect's scene: one call runs its layout system at once, the other only marks the
 * rect's node.
 */
#include "engine/scene/LayoutRebuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LayoutSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Engine {

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    rect.GetScene().Layout().Rebuild(rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    rect.GetScene().MarkLayoutDirty(rect.GetGameObject());
}

}  // namespace Engine
