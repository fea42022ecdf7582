#pragma once
// DragAndDrop: makes an answer tile movable. For now it keeps the tile's
// return place (where it settles when a drag ends) and the references it
// takes at creation; the gesture handlers come with the drag work.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace Engine

class DragAndDrop : public Engine::Component {
public:
    // Authored: added to the anchored position when a drag begins.
    Engine::Vec2 _offset;

    Engine::RectTransform* _rectTransform() const { return _rect.Get(); }
    void Set_rectTransform(Engine::RectTransform* rect) { _rect = rect; }

    // Back under the return parent (keeping world position), at the return position.
    void PlaceBack();
    void SetBack(Engine::Transform* parent, Engine::Vec3 pos);
    // The other tile goes under this tile's return parent at (0, 0) and takes
    // that as its return place.
    void Replace(DragAndDrop* drop);

    // The return place.
    Engine::Transform* PrevParent() const { return _prevParent.Get(); }
    Engine::Vec3 PrevPos() const { return _prevPos; }
    Engine::Vec2 MoveVector() const { return _moveVector; }

protected:
    void Awake() override;

private:
    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Vec3 _prevPos;
    Engine::Ref<Engine::Transform> _prevParent;
    Engine::Vec2 _moveVector;
};
