#include "src/interaction/DragAndDrop.h"

#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"

void DragAndDrop::Awake() {
    _rect = GetRectTransform();
    _canvas = GetGameObject().GetComponentInParent<Engine::Canvas>();
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

void DragAndDrop::PlaceBack() {
    Engine::Transform& node = GetTransform();
    node.SetParent(_prevParent.Get(), true);
    if (Engine::RectTransform* rect = GetRectTransform()) rect->SetAnchoredPosition(_prevPos.XY());
}

void DragAndDrop::SetBack(Engine::Transform* parent, Engine::Vec3 pos) {
    _prevParent = parent;
    _prevPos = pos;
}

void DragAndDrop::Replace(DragAndDrop* drop) {
    if (!drop) return;
    Engine::Transform& other = drop->GetTransform();
    other.SetParent(_prevParent.Get(), true);
    if (Engine::RectTransform* rect = drop->GetRectTransform()) rect->SetAnchoredPosition({0, 0});
    drop->SetBack(_prevParent.Get(), {0, 0, 0});
}
