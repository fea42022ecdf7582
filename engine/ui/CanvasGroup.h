#pragma once
// CanvasGroup: fades a subtree (alpha) and switches its interaction
// (interactable, blocks raycasts). Nested groups combine unless a group
// ignores its parents.

#include "engine/scene/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup final : public Component {
public:
    CanvasGroup() : Component(DrawKind::Group) {}
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // Combined over the object and its parents (enabled groups only).
    static float AlphaOf(const GameObject& object);
    static bool InteractableOf(const GameObject& object);
    static bool BlocksRaycastsOf(const GameObject& object);

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine
