/*
 * Measures and places a grid of equal cells. The two CalculateLayoutInput methods turn the child
 * count and the constraint into the width and height the grid reports, and the two SetLayout
 * methods then size the children and put them in their cells. For a Flexible grid the row count
 * depends on the width the grid already has, so the horizontal steps must come before the vertical
 * ones.
 */
#include "engine/scene/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Engine {

namespace {
// Division rounded up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : a;
}

// How many cells of `cell` plus `spacing` fit into `space`.
int FitCount(float space, float cell, float spacing) {
    // Cells that take up no room fit without limit, and the division below needs a positive step.
    if (cell + spacing <= 0) return INT_MAX;
    // One spacing is added because n cells have only n - 1 gaps: 320 wide with cells of 100 and
    // spacing 10 gives 330 / 110 = 3. The 0.001 keeps float rounding from losing a cell that fits
    // exactly; at least one cell is granted however small the space.
    return std::max(1, static_cast<int>(std::floor((space + spacing + 0.001f) / (cell + spacing))));
}
}  // namespace

void GridLayoutGroup::SetConstraintCount(int count) {
    // At least 1, because the count is used as a divisor and as a line length.
    SetProperty(_constraintCount, std::max(1, count));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int count = ChildCount();
    int minColumns = 1, preferredColumns = 1;
    switch (_constraint) {
        case ConstraintKind::FixedColumnCount:
            minColumns = preferredColumns = _constraintCount;
            break;
        case ConstraintKind::FixedRowCount:
            minColumns = preferredColumns = CeilDiv(count, _constraintCount);
            break;
        case ConstraintKind::Flexible:
            minColumns = 1;
            // Prefers a roughly square grid: 10 children ask for 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
            break;
    }
    const float step = _cellSize.x + _spacing.x;
    const float padding = Padding().Horizontal();
    // Each column brings one spacing, one more than there are gaps, so one is taken off.
    SetLayoutInputForAxis(padding + step * minColumns - _spacing.x,
                          padding + step * preferredColumns - _spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    LayoutGroup::CalculateLayoutInputVertical();
    const int count = ChildCount();
    int rows = 1;
    switch (_constraint) {
        case ConstraintKind::FixedColumnCount:
            rows = CeilDiv(count, _constraintCount);
            break;
        case ConstraintKind::FixedRowCount:
            rows = _constraintCount;
            break;
        case ConstraintKind::Flexible: {
            const int columns =
                FitCount(OwnSize(0) - Padding().Horizontal(), _cellSize.x, _spacing.x);
            // Cells without width all fit in a single row.
            rows = columns == INT_MAX ? 1 : CeilDiv(count, columns);
            break;
        }
    }
    const float space = Padding().Vertical() + (_cellSize.y + _spacing.y) * rows - _spacing.y;
    SetLayoutInputForAxis(space, space, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    const int count = ChildCount();
    for (int i = 0; i < count; ++i) {
        RectTransform* child = ChildAt(i);
        if (!child) continue;
        // Both anchors on the parent's upper left corner make the size delta the child's actual
        // size.
        child->SetAnchors({0, 1}, {0, 1});
        child->SetSizeDelta(_cellSize);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const int count = ChildCount();
    // The clamps below need an upper bound of at least 1.
    if (count == 0) return;
    int columns = 1, rows = 1;
    switch (_constraint) {
        case ConstraintKind::FixedColumnCount:
            columns = _constraintCount;
            rows = CeilDiv(count, columns);
            break;
        case ConstraintKind::FixedRowCount:
            rows = _constraintCount;
            columns = CeilDiv(count, rows);
            break;
        case ConstraintKind::Flexible:
            columns = FitCount(OwnSize(0) - Padding().Horizontal(), _cellSize.x, _spacing.x);
            rows = FitCount(OwnSize(1) - Padding().Vertical(), _cellSize.y, _spacing.y);
            break;
    }
    const bool byRows = _startAxis == StartAxisKind::Horizontal;
    const int perLine = std::max(1, byRows ? columns : rows);
    const int lines = CeilDiv(count, perLine);
    // Cells actually used, so alignment centres what is there.
    const int usedColumns = byRows ? std::clamp(columns, 1, count) : std::clamp(columns, 1, lines);
    // With 2 children and room for 5 columns only 2 columns count.
    const int usedRows = byRows ? std::clamp(rows, 1, lines) : std::clamp(rows, 1, count);
    const Vec2 required(usedColumns * _cellSize.x + (usedColumns - 1) * _spacing.x,
                        usedRows * _cellSize.y + (usedRows - 1) * _spacing.y);
    const Vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    // Relies on the order of Corner: odd values are right, 2 and 3 are lower.
    const int corner = static_cast<int>(_startCorner);
    const bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;

    for (int i = 0; i < count; ++i) {
        RectTransform* child = ChildAt(i);
        if (!child) continue;
        int x = byRows ? i % perLine : i / perLine;
        int y = byRows ? i / perLine : i % perLine;
        // Mirrors within the used cells, so the block keeps its aligned place: in 3 columns x 0
        // becomes 2.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(*child, 0, start.x + (_cellSize.x + _spacing.x) * x, _cellSize.x);
        SetChildAlongAxis(*child, 1, start.y + (_cellSize.y + _spacing.y) * y, _cellSize.y);
    }
}

}  // namespace Engine
