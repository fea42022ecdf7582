#pragma once
// WordCell: the cell of the emoji-picking puzzles. It shows a whole text
// instead of one letter; its tiles carry 'X' (right) or 'Y' (wrong).

#include <string_view>

#include "src/board/Cell.h"

class WordCell : public Cell {
public:
    // A pooled word cell expecting letter; the hint and isReverse are unused
    // and the text comes later from SetUpWord.
    Cell* InstantiateCell(char16_t letter, const Engine::Sprite* emoji, Engine::Transform* parent,
                          bool isReverse = false) const override;
    void SetUpWord(std::u16string_view word);
};
