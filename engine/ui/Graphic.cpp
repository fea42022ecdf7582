/*
 * Applies changes to a graphic's colour and tint, skipping values equal to the current ones. A
 * real change raises the version and marks the owner's subtree as changed; a layout change does
 * both and also marks the node's layout dirty in the scene.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

void Graphic::SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    SetVisualDirty();
}

void Graphic::SetTint(Color tint) {
    if (tint == _tint) return;
    _tint = tint;
    SetVisualDirty();
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    const RectTransform* rt = GetRectTransform();
    return rt && rt->WorldRect().Contains(screenPoint);
}

Color Graphic::EffectiveColor() const {
    Color c = _color * _tint;
    c.a *= CanvasGroup::AlphaOf(GetGameObject());
    return c;
}

void Graphic::SetVisualDirty() {
    ++_version;
    if (GameObject* owner = Owner()) owner->MarkSubtreeChanged();
}

void Graphic::SetLayoutDirty() {
    SetVisualDirty();
    GetScene().MarkLayoutDirty(GetGameObject());
}

}  // namespace Engine
