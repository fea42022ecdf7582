#include "src/interaction/ChainCell.h"

#include "engine/ui/Text.h"

void ChainCell::Set(std::u16string_view word) {
    if (label) label->SetText(word);
    SetSelected(false);
}

void ChainCell::SetSelected(bool selected) {
    if (label) label->SetColor(selected ? Engine::Color::Black() : Engine::Color::Grey());
}
