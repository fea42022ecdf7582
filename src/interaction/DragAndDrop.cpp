/*
 * Moves letter tiles between board cells and the pool, by drag or by click. A drag lifts the tile
 * to the canvas root, keeps the cell found by LandingCell highlighted, and through
 * ChooseDropTarget names that cell or the tile in it as the receiver of the drop. _prevParent and
 * _prevPos are the tile's home, where OnEndDrag puts it. A drop therefore has to change the home
 * through SetBack before OnEndDrag, or the tile returns to where it was.
 */
#include "src/interaction/DragAndDrop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Canvas.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "src/board/Cell.h"
#include "src/board/ControlableLetter.h"
#include "src/game/LevelController.h"
#include "src/interaction/BackToPool.h"
#include "src/interaction/ClckAnimHandler.h"

namespace {

// Distance from p to the rectangle (0 inside).
float DistanceTo(const Engine::Rect& r, Engine::Vec2 p) {
    // At most one of the outer terms is positive. For a rectangle from x = 10 to 30 and p.x = 35
    // they are -25 and 5, so dx is 5; between the edges both are 0 or less and dx is 0.
    const float dx = std::max({r.x - p.x, 0.0f, p.x - (r.x + r.width)});
    const float dy = std::max({r.y - p.y, 0.0f, p.y - (r.y + r.height)});
    return std::sqrt(dx * dx + dy * dy);
}

// The rectangle a tile fills in the cell: its letter holder, else the cell.
Engine::Rect SlotRect(const Cell& cell) {
    if (const Engine::RectTransform* holder = cell._letterHolder.Get()) return holder->WorldRect();
    const Engine::RectTransform* rect = cell.GetGameObject().GetRectTransform();
    return rect ? rect->WorldRect() : Engine::Rect();
}

}  // namespace

void DragAndDrop::Awake() {
    _rect = GetRectTransform();
    _canvas = GetGameObject().GetComponentInParent<Engine::Canvas>();
    _canvasGroup = GetComponent<Engine::CanvasGroup>();
}

BackToPool* DragAndDrop::Pool() {
    if (!_backToPool) {
        if (Engine::Scene* scene = Engine::Scene::Active())
            _backToPool = scene->FindObjectOfType<BackToPool>();
    }
    return _backToPool.Get();
}

bool DragAndDrop::Hidden() const {
    const Engine::GameObject& object = GetGameObject();
    // Judged by whether the canvas groups let the tile be used, not by whether it is drawn.
    return !Engine::CanvasGroup::InteractableOf(object);
}

void DragAndDrop::OnBeginDrag(Engine::PointerEventData& eventData) {
    if (!LevelController::canChangeLetters || Hidden()) return;
    Engine::RectTransform* rect = _rect.Get();
    if (!rect) return;
    // Lets the pointer reach what lies under the dragged tile until OnEndDrag turns this on again.
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->SetBlocksRaycasts(false);
    // Taken before the re-parenting below, because an anchored position is relative to the parent.
    // The parent is not stored here: _prevParent must already hold it.
    _prevPos = Engine::Vec3(rect->AnchoredPosition());
    // Above everything: the last child of the canvas root.
    Engine::Canvas* canvas = _canvas.Get();
    if (!canvas) canvas = Engine::Canvas::Of(GetGameObject());
    if (canvas) rect->SetParent(&canvas->GetTransform(), true);
    rect->SetAsLastSibling();
    // The pointer covered the drag threshold before this frame's move, which
    // no drag event reports; catch up so that the tile stays under the finger.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    // position - delta is where the pointer was before this frame. Pressed at x = 100 and now at
    // 118 with a delta of 6, it had covered 12 pixels, or 6 units at a canvas scale of 2; the last
    // 6 pixels are left to OnDrag.
    const Engine::Vec2 lag =
        (eventData.position - eventData.delta - eventData.pressPosition) / scale;
    rect->SetAnchoredPosition(rect->AnchoredPosition() + _offset + lag);
    _moveVector = {0, 0};
    _lifted = true;
    Highlight(LandingCell());
}

void DragAndDrop::OnDrag(Engine::PointerEventData& eventData) {
    if (!LevelController::canChangeLetters || !_lifted) return;
    Engine::RectTransform* rect = _rect.Get();
    if (!rect) return;
    const Engine::Canvas* canvas = _canvas.Get();
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    const Engine::Vec2 d = eventData.delta / scale;
    rect->SetAnchoredPosition(rect->AnchoredPosition() + d);
    // The sum of the moves in canvas units. From a length of 1 on, OnPointerClick no longer takes
    // the release for a tap, provided the click comes before OnEndDrag sets the sum to zero.
    _moveVector = _moveVector + d;
    Highlight(LandingCell());
}

void DragAndDrop::OnEndDrag(Engine::PointerEventData& /*eventData*/) {
    // A tile lifted before the board froze still settles: left lifted, it
    // would hang above the board and let the pointer through.
    if (!_lifted) return;
    _lifted = false;
    Highlight(nullptr);
    if (Engine::CanvasGroup* group = _canvasGroup.Get()) group->SetBlocksRaycasts(true);
    PlaceBack();
    _moveVector = {0, 0};
}

void DragAndDrop::OnDrop(Engine::PointerEventData& eventData) {
    if (!LevelController::canChangeLetters || Hidden()) return;
    Engine::GameObject* dragged = eventData.pointerDrag.Get();
    ControlableLetter* d = dragged ? dragged->GetComponent<ControlableLetter>() : nullptr;
    ControlableLetter* t = GetComponent<ControlableLetter>();
    // This runs on the tile dropped upon, t, while d is the tile being dragged; a tile dropped on
    // itself changes nothing.
    if (!d || !t || d == t) return;
    DragAndDrop* dDrag = dragged->GetComponent<DragAndDrop>();
    if (Cell* fromCell = d->Cell.Get()) {
        // Placed onto something: T takes D's cell, D takes T's place.
        Cell* tCell = t->Cell.Get();
        // tCell was read before this call because handing t to another cell can change t->Cell,
        // and d still needs the old one.
        fromCell->OnDrop(t, this);
        if (tCell) {
            tCell->OnDrop(d, dDrag);
        } else if (BackToPool* pool = Pool()) {
            pool->OnDrop(d, dDrag);
        }
        return;
    }
    // From the pool onto a pool tile: nothing; onto a placed tile: D takes the cell.
    Cell* tCell = t->Cell.Get();
    if (!tCell) return;
    tCell->OnDrop(d, dDrag);
    if (BackToPool* pool = Pool()) pool->OnDrop(t, this);
}

void DragAndDrop::OnPointerClick(Engine::PointerEventData& eventData) {
    if (!LevelController::canChangeLetters || _moveVector.Length() >= 1 || Hidden()) return;
    Engine::GameObject* dragTarget = eventData.pointerDrag.Get();
    if (!dragTarget) dragTarget = &GetGameObject();
    StartRoutine(Wait(dragTarget->GetComponent<ControlableLetter>(), this));
}

Engine::Routine DragAndDrop::Wait(Engine::Ref<ControlableLetter> letter,
                                  Engine::Ref<DragAndDrop> drag) {
    // The tile may be destroyed during the pause, so letter and drag are held as Refs and resolved
    // only afterwards.
    co_await Engine::WaitSeconds(ClckAnimHandler::_waitTime);
    ControlableLetter* tile = letter.Get();
    if (!tile) co_return;
    // Also read after the pause, so the tile's place at that moment decides: one in no cell goes
    // to an empty cell, or stays if there is none, and one in a cell goes to the pool.
    if (!tile->Cell) {
        if (Cell* empty = Cell::GetEmpty()) empty->OnDrop(tile, drag.Get(), false);
        co_return;
    }
    if (BackToPool* pool = Pool()) pool->OnDrop(tile, drag.Get(), false);
}

// Measures from the tile's middle, not from the pointer. Cells that contain the middle compete for
// over, and free cells close by compete for near; over wins even when its cell is full, which is
// what makes a swap possible.
Cell* DragAndDrop::LandingCell() const {
    const Engine::RectTransform* rect = _rect.Get();
    if (!rect) return nullptr;
    const Engine::Vec2 centre = rect->WorldRect().Center();
    const ControlableLetter* self = GetComponent<ControlableLetter>();
    Cell* over = nullptr;
    Cell* near = nullptr;
    float overDistance = std::numeric_limits<float>::max();
    float nearDistance = std::numeric_limits<float>::max();
    for (const Engine::Ref<Cell>& ref : Cell::Cells()) {
        Cell* cell = ref.Get();
        if (!cell || !cell->GetGameObject().ActiveInHierarchy()) continue;
        const Engine::RectTransform* cellRect = cell->GetGameObject().GetRectTransform();
        if (!cellRect) continue;
        const Engine::Rect slot = SlotRect(*cell);
        const float toSlot = (slot.Center() - centre).Length();
        if (cellRect->WorldRect().Contains(centre) || slot.Contains(centre)) {
            // A cell's rectangle and its slot can differ, so more than one cell may contain the
            // point; the one with the nearest slot centre is taken.
            if (toSlot < overDistance) {
                overDistance = toSlot;
                over = cell;
            }
            continue;
        }
        // The tile's own cell counts as free, so letting go just beside it can land there again.
        const bool free = !cell->isHolding() || (self && cell->HoldedLetter() == self);
        const float gap = DistanceTo(slot, centre);
        // The reach is half the slot's shorter side: a slot of 80 by 100 accepts a tile whose
        // middle is up to 40 outside it. Of two equal gaps the first cell found is kept.
        if (free && gap <= 0.5f * std::min(slot.width, slot.height) && gap < nearDistance) {
            nearDistance = gap;
            near = cell;
        }
    }
    return over ? over : near;
}

Engine::GameObject* DragAndDrop::ChooseDropTarget(Engine::PointerEventData& /*eventData*/) {
    if (!_lifted || !LevelController::canChangeLetters || Hidden()) return nullptr;
    Cell* cell = LandingCell();
    if (!cell) return nullptr;
    // A cell that holds another tile: drop onto that tile, which swaps them.
    ControlableLetter* held = cell->HoldedLetter();
    if (cell->isHolding() && held && held != GetComponent<ControlableLetter>())
        return &held->GetGameObject();
    return &cell->GetGameObject();
}

void DragAndDrop::Highlight(Cell* cell) {
    // Drag events call this repeatedly, so an unchanged cell returns at once without being
    // switched off and on.
    if (_highlighted.Get() == cell) return;
    if (Cell* old = _highlighted.Get()) old->SetDropHighlight(false);
    _highlighted = cell;
    if (cell) cell->SetDropHighlight(true);
}

void DragAndDrop::PlaceBack() {
    Engine::Transform& node = GetTransform();
    // The parent is set before the position, since _prevPos is relative to it.
    node.SetParent(_prevParent.Get(), true);
    // Re-parenting under the same parent keeps the order; settling always ends last.
    node.SetAsLastSibling();
    if (Engine::RectTransform* rect = GetRectTransform()) rect->SetAnchoredPosition(_prevPos.XY());
}

void DragAndDrop::SetBack(Engine::Transform* parent, Engine::Vec3 pos) {
    // Only records the home; the tile itself moves at the next PlaceBack.
    _prevParent = parent;
    _prevPos = pos;
}

void DragAndDrop::Replace(DragAndDrop* drop) {
    if (!drop) return;
    Engine::Transform& other = drop->GetTransform();
    other.SetParent(_prevParent.Get(), true);
    if (Engine::RectTransform* rect = drop->GetRectTransform()) rect->SetAnchoredPosition({0, 0});
    // Makes this tile's home the home of drop as well, so a later PlaceBack keeps drop there. This
    // tile's own home is left as it is.
    drop->SetBack(_prevParent.Get(), {0, 0, 0});
}
