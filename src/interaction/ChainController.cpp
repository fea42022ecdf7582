#include "src/interaction/ChainController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GridLayoutGroup.h"
#include "engine/ui/UILineRenderer.h"
#include "src/board/EmojiControllable.h"
#include "src/interaction/ChainCell.h"

void ChainController::Reset() {
    currentEmojies.clear();
    selected.clear();
    cells.clear();
    // Lines still drawn are destroyed, not pooled.
    while (!lines.empty()) {
        if (Engine::UILineRenderer* line = lines.back().Get()) GetScene().Destroy(&line->GetGameObject());
        lines.pop_back();
    }
}

void ChainController::AddCell(ChainCell* cell, int column) { cells[column] = cell; }

void ChainController::Add(EmojiControllable* emoji, int column) { currentEmojies.push_back({emoji, column}); }

void ChainController::CalculateSize() {
    std::map<int, int> perColumn;
    int maxSize = 0;
    for (const EmojiData& e : currentEmojies) maxSize = std::max(maxSize, ++perColumn[e.Column]);
    const GroupSizeData* entry = nullptr;
    for (const GroupSizeData& d : SizesData) {
        if (d.Key == maxSize) {
            entry = &d;
            break;
        }
    }
    if (!entry) {
        Engine::Log::Error("Have no size data for COLUMN SIZE " + std::to_string(maxSize), this);
        if (SizesData.empty()) return;
        entry = &SizesData.front();
    }
    if (Engine::GridLayoutGroup* grid = Container.Get()) {
        grid->SetCellSize(entry->Size);
        grid->SetSpacing({grid->Spacing().x, entry->VerticalOffset});
    }
}

int ChainController::GetLastColumnId() const {
    int last = 0;
    for (const EmojiData& e : currentEmojies) last = std::max(last, e.Column);
    return last;
}
