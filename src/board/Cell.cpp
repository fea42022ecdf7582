/*
 * Judges and holds the tile of one board slot, and finds the next free slot for a tile. The three
 * drop paths share the same small steps: set the drag's return place, move the tile's node, then
 * call Hold, which links the tile to the cell and passes it to SetCellLetter. That method updates
 * the held tile, the holding flag and the verdict together before it raises OnFilled. The list of
 * cells is a static cache, dropped when InstantiateCell adds one and gathered again on demand.
 */
#include "src/board/Cell.h"

#include <string>

#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/board/ControlableLetter.h"
#include "src/board/Pool.h"
#include "src/game/LevelController.h"
#include "src/interaction/DragAndDrop.h"

void Cell::Awake() {
    _transform = &GetTransform();
}

Engine::Transform* Cell::Transform() const {
    return _transform.Get();
}

ControlableLetter* Cell::HoldedLetter() const {
    return _holdedLetter.Get();
}

void Cell::SetHoldedLetter(ControlableLetter* letter) {
    _holdedLetter = letter;
}

// With no active scene the list stays empty, and since it then counts as built, no new search is
// made until _cells is reset.
const std::vector<Engine::Ref<Cell>>& Cell::Cells() {
    if (!_cells) {
        _cells.emplace();
        if (Engine::Scene* scene = Engine::Scene::Active()) {
            // Last in hierarchy order first: GetEmpty walks from the end, so a
            // tapped tile fills the board's first empty cell, reading order.
            const auto found = scene->FindObjectsOfType<Cell>();
            for (auto it = found.rbegin(); it != found.rend(); ++it) _cells->emplace_back(*it);
        }
    }
    return *_cells;
}

Cell* Cell::GetEmpty() {
    const auto& cells = Cells();
    // For cells A, B, C in hierarchy order the cache holds C, B, A, so this reverse walk tries A
    // first and returns B when A is full.
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
        // The cache outlives cleared boards; a destroyed cell offers nothing.
        Cell* cell = it->Get();
        if (cell && !cell->isHolding()) return cell;
    }
    return nullptr;
}

Cell* Cell::InstantiateCell(char16_t letter, const Engine::Sprite* emoji, Engine::Transform* parent,
                            bool isReverse) const {
    // A list cached earlier would lack the new cell, so it is dropped here and gathered again at
    // the next call of Cells.
    _cells.reset();
    Pool* pool = Pool::Instance();
    Cell* cell = pool ? pool->Get<Cell>(isReverse ? UnitType::ReverseCell : UnitType::Cell,
                                        {1, 1, 1}, parent)
                      : nullptr;
    if (!cell) return nullptr;
    cell->GetTransform().SetLocalScale({1, 1, 1});
    cell->SetUpCell(letter, emoji);
    return cell;
}

// Sets only what the cell expects and shows. The holding flag and the held tile stay as they were,
// and OnFilled is not raised.
void Cell::SetUpCell(char16_t letter, const Engine::Sprite* emoji) {
    if (Engine::Text* label = _letterLabel.Get()) label->SetText(std::u16string_view(&letter, 1));
    _correctLetter = letter;
    if (Engine::Image* hint = _emojiHolder.Get()) {
        hint->SetColor(emoji ? Engine::Color::White() : Engine::Color::Clear());
        hint->SetSprite(emoji);
    }
    Highlight(false);
    SetDropHighlight(false);
}

void Cell::SetDropHighlight(bool shown) {
    if (Engine::GameObject* mark = _dropHighlight.Get(); mark && mark->ActiveSelf() != shown)
        mark->SetActive(shown);
}

void Cell::Highlight(bool isCorrect) {
    if (Engine::Text* label = _letterLabel.Get())
        label->SetColor(isCorrect ? CorrectHighlight : DefaultHighlight);
}

void Cell::DestroyCell() {
    Engine::GameObject& object = GetGameObject();
    object.SetActive(false);
    object.GetScene().Destroy(&object);
}

// A null or dead tile empties the cell. OnFilled is raised last, so a listener that reads
// isHolding or IsHoldingRight gets the new values. It is raised even when nothing changed, for
// instance when an empty cell is emptied again.
void Cell::SetCellLetter(ControlableLetter* letter) {
    if (letter && letter->IsAlive()) {
        _holdedLetter = letter;
        _isHolding = true;
        IsHoldingRight = letter->CorrespondingLetter() == _correctLetter;
    } else {
        _holdedLetter = nullptr;
        IsHoldingRight = false;
        _isHolding = false;
    }
    Highlight(IsHoldingRight);
    OnFilled.Raise(_isHolding);
}

void Cell::LetLetterOut() {
    SetCellLetter(nullptr);
}

void Cell::ChangeHoldedLetterBackgroundColor(bool finishGame) {
    if (ControlableLetter* letter = _holdedLetter.Get())
        letter->ChangeBackgroundColor(finishGame, _isHolding, IsHoldingRight);
}

// Without a holder the result is zero, which for a tile placed by Drop means an offset of nothing
// from the cell's centre anchor.
Engine::Vec3 Cell::HolderPosition() const {
    Engine::RectTransform* holder = _letterHolder.Get();
    return holder ? Engine::Vec3(holder->AnchoredPosition()) : Engine::Vec3{};
}

void Cell::SetReturnPlace(DragAndDrop* drag) const {
    if (drag) drag->SetBack(&GetTransform(), HolderPosition());
}

void Cell::PlaceTile(ControlableLetter* letter) {
    letter->Drop(&GetTransform(), HolderPosition());
}

// The outline comes after SetCellLetter because it depends on the fresh verdict. With finishGame
// passed as true, a wrong tile turns red and plays its animation at once.
void Cell::Hold(ControlableLetter* letter) {
    letter->Cell = this;
    SetCellLetter(letter);
    letter->ChangeBackgroundColor(true, _isHolding, IsHoldingRight);
}

void Cell::OnDrop(Engine::PointerEventData& eventData) {
    // Frozen between a finished puzzle and the next board (the tile goes
    // back to where it was lifted from and the judged counts stay), or
    // hidden while the contact types.
    if (!LevelController::canChangeLetters || !Engine::CanvasGroup::InteractableOf(GetGameObject()))
        return;
    Engine::GameObject* dragged = eventData.pointerDrag.Get();
    if (!dragged) return;
    DragAndDrop* drag = dragged->GetComponent<DragAndDrop>();
    if (!drag) return;
    ControlableLetter* letter = dragged->GetComponent<ControlableLetter>();
    // The pointer can reach the cell past the tile it holds (one shaking off
    // its slot, say): that is a drop onto the held tile, which swaps, so a
    // cell never holds two.
    if (ControlableLetter* held = HoldedLetter(); held && _isHolding && held != letter) {
        if (DragAndDrop* heldDrag = held->GetComponent<DragAndDrop>()) heldDrag->OnDrop(eventData);
        return;
    }
    // Done before the letter check, so a dragged object that carries no letter still gets this
    // cell as its return place.
    SetReturnPlace(drag);
    if (!letter) return;
    PlaceTile(letter);
    // The cell it came from reports itself emptied first.
    if (::Cell* from = letter->Cell.Get()) from->SetCellLetter(nullptr);
    // Hold overwrites letter->Cell, so the former cell has to be read before this call. A tile
    // dropped back on its own cell makes that cell report empty and then full.
    Hold(letter);
}

void Cell::OnDrop(ControlableLetter* letter, DragAndDrop* drag, bool /*regular*/) {
    SetReturnPlace(drag);
    if (!letter) return;
    PlaceTile(letter);
    Hold(letter);
}

void Cell::OnDrop(ControlableLetter* letter, DragAndDrop* drag) {
    SetReturnPlace(drag);
    if (!letter) return;
    PlaceTile(letter);
    // Raises OnFilled with false before Hold raises it with true, so a listener that adds and
    // subtracts ends at the total it had before the swap.
    SetCellLetter(nullptr);
    Hold(letter);
}

std::vector<std::string> Cell::UnwiredParts() const {
    return Engine::Unwired({{"_letterHolder", _letterHolder}, {"_emojiHolder", _emojiHolder}});
}
