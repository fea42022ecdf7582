/*
 * Writes a puzzle column's word into its label and sets the label's colour; a new word also turns
 * the label grey again, and a missing label is skipped.
 */
#include "src/interaction/ChainCell.h"

#include "engine/scene/Authored.h"
#include "engine/ui/Text.h"

void ChainCell::Set(std::u16string_view word) {
    if (Engine::Text* text = Engine::Authored(label, *this, "label")) text->SetText(word);
    SetSelected(false);
}

void ChainCell::SetSelected(bool selected) {
    if (Engine::Text* text = Engine::Authored(label, *this, "label"))
        text->SetColor(selected ? Engine::Color::Black() : Engine::Color::Grey());
}

std::vector<std::string> ChainCell::UnwiredParts() const {
    return Engine::Unwired({{"label", label}});
}
