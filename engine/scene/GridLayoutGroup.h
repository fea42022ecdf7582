#pragma once
// GridLayoutGroup: places children in cells of one size, filling rows (or
// columns) from a start corner; the column or row count may be fixed.

#include "engine/scene/LayoutGroup.h"

namespace Engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxisKind { Horizontal, Vertical };
    enum class ConstraintKind { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 CellSize() const { return _cellSize; }
    void SetCellSize(Vec2 size) { SetProperty(_cellSize, size); }
    Vec2 Spacing() const { return _spacing; }
    void SetSpacing(Vec2 spacing) { SetProperty(_spacing, spacing); }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner corner) { SetProperty(_startCorner, corner); }
    // Horizontal fills a row before the next one.
    StartAxisKind StartAxis() const { return _startAxis; }
    void SetStartAxis(StartAxisKind axis) { SetProperty(_startAxis, axis); }
    // Flexible fits as many columns as the width allows.
    ConstraintKind Constraint() const { return _constraint; }
    void SetConstraint(ConstraintKind constraint) { SetProperty(_constraint, constraint); }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // The horizontal pass only sizes the cells; the vertical one places
    // them, once the grid's width is known.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    Vec2 _cellSize{100, 100};
    Vec2 _spacing{};
    Corner _startCorner = Corner::UpperLeft;
    StartAxisKind _startAxis = StartAxisKind::Horizontal;
    ConstraintKind _constraint = ConstraintKind::Flexible;
    int _constraintCount = 2;
};

}  // namespace Engine
