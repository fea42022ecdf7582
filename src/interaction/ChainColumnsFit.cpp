/*
 * Takes the emoji grid as the measure: its column count, cell width and horizontal spacing are
 * copied to the label grid, and both rects get the same total width. Each label's font is then
 * fitted to the room its cell leaves. Without the emoji grid nothing changes.
 */
#include "src/interaction/ChainColumnsFit.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Authored.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "src/interaction/ChainCell.h"

namespace App {

void ChainColumnsFit::Fit() {
    Engine::GridLayoutGroup* grid = Engine::Authored(emojis, *this, "emojis");
    if (!grid) return;
    const int columns = std::max(1, grid->ConstraintCount());
    // n columns have n - 1 gaps between them: 4 columns of 100 with a spacing of 10 give 400 + 30
    // = 430.
    const float width = columns * grid->CellSize().x + (columns - 1) * grid->Spacing().x;
    auto fitWidth = [width](Engine::RectTransform* rt) {
        if (rt && rt->SizeDelta().x != width) rt->SetSizeDelta({width, rt->SizeDelta().y});
    };
    fitWidth(grid->GetRectTransform());
    if (Engine::GridLayoutGroup* row = Engine::Authored(labels, *this, "labels")) {
        row->SetConstraintCount(columns);
        row->SetCellSize({grid->CellSize().x, row->CellSize().y});
        row->SetSpacing({grid->Spacing().x, row->Spacing().y});
        fitWidth(row->GetRectTransform());
        FitLabels(*row->GetRectTransform());
    }
}

void ChainColumnsFit::FitLabels(Engine::RectTransform& row) {
    // A label of several words wraps at its spaces; a single word too long
    // for its room is set smaller until it fits on one line.
    for (int i = 0; i < row.ChildCount(); ++i) {
        const ChainCell* cell = row.GetChild(i)->GetGameObject().GetComponent<ChainCell>();
        Engine::Text* label = cell ? cell->label.Get() : nullptr;
        if (!label || labelFont <= 0) continue;
        const float room = label->GetRectTransform()->Size().x;
        float size = labelFont;
        if (label->GetText().find(u' ') == std::u16string::npos && label->FontSize() > 0 &&
            room > 0) {
            // PreferredWidth is for the present font size, so it is scaled to labelFont first: 150
            // wide at size 20 is 300 at labelFont 40, and a room of 200 gives 40 * 200 / 300,
            // about 26.7. Working from labelFont lets a shrunken label grow again for a shorter
            // word.
            const float wide = label->PreferredWidth() * labelFont / label->FontSize();
            if (wide > room) size = labelFont * room / wide;
        }
        if (std::abs(size - label->FontSize()) > 0.01f) label->SetFontSize(size);
    }
}

std::vector<std::string> ChainColumnsFit::UnwiredParts() const {
    return Engine::Unwired({{"emojis", emojis}, {"labels", labels}});
}

}  // namespace App
