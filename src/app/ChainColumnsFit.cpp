/*
 * Sizes the emoji grid to hold its columns exactly and copies the column count, cell width and
 * column gap to the label row, so each label keeps under its emoji.
 */
#include "src/app/ChainColumnsFit.h"

#include <algorithm>

#include "engine/scene/GridLayoutGroup.h"
#include "engine/scene/Transform.h"

namespace App {

void ChainColumnsFit::Fit() {
    Engine::GridLayoutGroup* grid = emojis.Get();
    if (!grid) return;
    const int columns = std::max(1, grid->ConstraintCount());
    // Gaps lie only between columns: 4 cells of 100 with spacing 10 give 430.
    const float width = columns * grid->CellSize().x + (columns - 1) * grid->Spacing().x;
    auto fitWidth = [width](Engine::RectTransform* rt) {
        if (rt && rt->SizeDelta().x != width) rt->SetSizeDelta({width, rt->SizeDelta().y});
    };
    fitWidth(grid->GetRectTransform());
    if (Engine::GridLayoutGroup* row = labels.Get()) {
        row->SetConstraintCount(columns);
        row->SetCellSize({grid->CellSize().x, row->CellSize().y});
        row->SetSpacing({grid->Spacing().x, row->Spacing().y});
        fitWidth(row->GetRectTransform());
    }
}

}  // namespace App
