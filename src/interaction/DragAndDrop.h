#pragma once
// DragAndDrop: makes an answer tile movable. A drag lifts the tile above
// everything and lets it follow the pointer; whatever takes the drop (a
// cell, the pool, or this handler on another tile, which swaps the two)
// sets the tile's return place first, and end-drag settles the tile there.
// A tap places a pool tile in an empty cell, or sends a placed tile back to
// the pool, once the tap animation's pause is over. Nothing moves while
// LevelController::canChangeLetters is false.
//
// A released tile lands by its own centre, not the finger's: in the cell
// it is over, else in the nearest free cell within half a cell; that cell
// is highlighted while the tile is carried. Anything else goes by what lies
// under the finger.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/PointerEvents.h"

namespace Engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Transform;
}  // namespace Engine

class BackToPool;
class Cell;
class ControlableLetter;

class DragAndDrop : public Engine::Component,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler,
                    public Engine::IDropHandler,
                    public Engine::IPointerClickHandler,
                    public Engine::IDropTargetChooser {
public:
    // Authored: added to the anchored position when a drag begins.
    Engine::Vec2 _offset;

    // The scene's pool drop zone, found the first time it is needed.
    static inline Engine::Ref<BackToPool> _backToPool;

    Engine::RectTransform* _rectTransform() const { return _rect.Get(); }
    void Set_rectTransform(Engine::RectTransform* rect) { _rect = rect; }

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;
    // Another tile dropped onto this one: the two exchange places.
    void OnDrop(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // The landing cell (or the tile in it, for a swap); none leaves the
    // drop to what is under the pointer.
    Engine::GameObject* ChooseDropTarget(Engine::PointerEventData& eventData) override;

    // The cell the tile would land in if let go now, by its centre; none
    // when it is near no cell.
    Cell* LandingCell() const;

    // Back under the return parent (keeping world position), at the return position.
    void PlaceBack();
    void SetBack(Engine::Transform* parent, Engine::Vec3 pos);
    // The other tile goes under this tile's return parent at (0, 0) and takes
    // that as its return place.
    void Replace(DragAndDrop* drop);
    // The tap, carried out after the tap animation's pause.
    Engine::Routine Wait(Engine::Ref<ControlableLetter> letter, Engine::Ref<DragAndDrop> drag);

    // The return place.
    Engine::Transform* PrevParent() const { return _prevParent.Get(); }
    Engine::Vec3 PrevPos() const { return _prevPos; }
    Engine::Vec2 MoveVector() const { return _moveVector; }
    // Between begin-drag and end-drag.
    bool IsLifted() const { return _lifted; }

protected:
    void Awake() override;

private:
    static BackToPool* Pool();
    // The board is hidden (the contact is typing): its tiles stay put.
    bool Hidden() const;
    void Highlight(Cell* cell);

    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Vec3 _prevPos;
    Engine::Ref<Engine::Transform> _prevParent;
    Engine::Vec2 _moveVector;
    bool _lifted = false;
    Engine::Ref<Cell> _highlighted;
};
