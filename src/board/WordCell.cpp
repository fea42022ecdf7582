/*
 * Takes word cells from the shared pool and gives them their text in a separate, later step.
 */
#include "src/board/WordCell.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "src/board/Pool.h"

Cell* WordCell::InstantiateCell(char16_t letter, const Engine::Sprite* /*emoji*/,
                                Engine::Transform* parent, bool /*isReverse*/) const {
    _cells.reset();
    // The result is null when there is no pool or it hands out no cell, so callers have to check
    // it.
    Pool* pool = Pool::Instance();
    WordCell* cell = pool ? pool->Get<WordCell>(UnitType::WordCell, {1, 1, 1}, parent) : nullptr;
    if (!cell) return nullptr;
    cell->GetTransform().SetLocalScale({1, 1, 1});
    cell->_correctLetter = letter;
    return cell;
}

void WordCell::SetUpWord(std::u16string_view word) {
    if (Engine::Text* label = _letterLabel.Get()) label->SetText(word);
    Highlight(false);
}
