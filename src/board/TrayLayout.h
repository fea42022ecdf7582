#pragma once
// TrayLayout: the answer pool's layout. Tiles go in as few rows as fit the
// tray, spread evenly over them and each row centred (8 tiles: 4 and 4; 9:
// 5 and 4). Tiles take the scale of the first row of cells, so a long word's
// tiles are as small as its cells and a tile dropped into a cell fits it.
// The tray's height follows its rows, and the cells above stay centred in
// the space between the board's top and the tray, shrunk to fit it.

#include "engine/core/Ref.h"
#include "engine/scene/LayoutGroup.h"

namespace App {

class TrayLayout final : public Engine::LayoutGroup {
public:
    // Authored.
    Engine::Vec2 cellSize{};
    float spacing = 0;
    Engine::Ref<Engine::RectTransform> cells;  // the first row of cells
    Engine::Ref<Engine::RectTransform> rows;  // the node holding the rows, stretched over the board
    float rowsTop = 0;                        // the rows' inset from the board's top
    float gap = 0;                            // at least this much between the rows and the tray
    Engine::Ref<Engine::RectTransform>
        center;  // the start animation's divide, kept just above the tray

    // Tiles in each row for `count` tiles, at most `columns` to a row.
    static std::vector<int> RowsOf(int count, int columns);
    // `count` tiles spread evenly over `lines` rows (empty rows last).
    static std::vector<int> Spread(int count, int lines);
    // The scale tiles take now.
    float TileScale() const { return _scale; }
    std::vector<std::string> UnwiredParts() const override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    void LateUpdate() override;

private:
    int Columns() const;
    // The rows of the tiles there are now, as many as the board's tiles
    // needed when it was built: the tray keeps its height while tiles leave
    // it, so the cells above never jump.
    std::vector<int> Lines();
    // Takes the cells' scale; true when it changed.
    bool FollowCells();
    void FitBoard();
    // Shrinks the rows of cells to the room above the tray; true when it
    // changed their scale.
    bool FitRows();
    float _scale = 1;
    int _capacity = 0;                                       // the board's tiles
    std::vector<Engine::Ref<Engine::RectTransform>> _known;  // tiles of this board
};

}  // namespace App
