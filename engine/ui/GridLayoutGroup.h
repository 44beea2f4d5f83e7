#pragma once
// Engine::GridLayoutGroup: children in cells of CellSize with Spacing, row
// by row from the upper left. Constraint fixes the number of columns or
// rows; Flexible fits as many columns as the width allows.

#include "engine/ui/LayoutGroup.h"

namespace Engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 CellSize() const { return cellSize_; }
    void SetCellSize(Vector2 v) { Set(cellSize_, v); }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 v) { Set(spacing_, v); }
    GridConstraint Constraint() const { return constraint_; }
    void SetConstraint(GridConstraint c) { Set(constraint_, c); }
    int ConstraintCount() const { return constraintCount_; }
    void SetConstraintCount(int n) { Set(constraintCount_, n < 1 ? 1 : n); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCells(0); }
    void SetLayoutVertical() override { SetCells(1); }

private:
    void SetCells(int axis);
    Vector2 cellSize_{100, 100};
    Vector2 spacing_{};
    GridConstraint constraint_ = GridConstraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace Engine
