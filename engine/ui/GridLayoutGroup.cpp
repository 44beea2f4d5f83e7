/*
 * Measures and places children in equal cells. The two Calculate methods report the sizes the grid
 * needs, then SetCells places one axis at a time. Flexible row counts depend on the width the
 * rectangle has by then, so the horizontal layout must be settled before the vertical input is
 * calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int n = static_cast<int>(RectChildren().size());
    int minColumns, preferredColumns;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        // Division rounded up: 5 children in 2 rows need (5 + 1) / 2 = 3 columns.
        minColumns = preferredColumns = (n + constraintCount_ - 1) / constraintCount_;
    } else {
        minColumns = 1;
        // Flexible prefers a roughly square grid: 5 children give ceil(2.24) = 3 columns, with 1
        // as the minimum.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    }
    float pad = static_cast<float>(Padding().Horizontal());
    // Each column brings one spacing and the last is taken off again: 3 columns of 100 with
    // spacing 10 need 330 - 10 = 320 plus padding.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int n = static_cast<int>(RectChildren().size());
    int rows;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        rows = (n + constraintCount_ - 1) / constraintCount_;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        rows = constraintCount_;
    } else {
        float width = GetRectTransform().Size().x;
        // One spacing is added to the width because the last column has none after it: 320 + 10
        // over 110 gives 3 columns. The 0.001 keeps a rounding error from dropping a column that
        // just fits.
        int columns =
            std::max(1, static_cast<int>(std::floor((width - Padding().Horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        rows = (n + columns - 1) / columns;
    }
    float min = Padding().Vertical() + (cellSize_.y + spacing_.y) * rows - spacing_.y;
    SetLayoutInputForAxis(min, min, -1, 1);
}

void GridLayoutGroup::SetCells(int axis) {
    auto& children = RectChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    Vector2 size = GetRectTransform().Size();
    int cellsX, cellsY;
    if (constraint_ == GridConstraint::FixedColumnCount) {
        cellsX = constraintCount_;
        cellsY = (n + cellsX - 1) / cellsX;
    } else if (constraint_ == GridConstraint::FixedRowCount) {
        cellsY = constraintCount_;
        cellsX = (n + cellsY - 1) / cellsY;
    } else {
        cellsX =
            std::max(1, static_cast<int>(std::floor((size.x - Padding().Horizontal() + spacing_.x + 0.001f) /
                                                    (cellSize_.x + spacing_.x))));
        cellsY = (n + cellsX - 1) / cellsX;
    }
    // Alignment counts only cells in use: 2 children under a fixed 4 columns are centred as 2.
    // Likewise 4 children under 3 fixed rows get 2 columns and so fill 2 rows.
    int actualX = std::clamp(cellsX, 1, n);
    int actualY = std::clamp(cellsY, 1, (n + actualX - 1) / actualX);
    Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                     actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    float start = GetStartOffset(axis, axis == 0 ? required.x : required.y);
    for (int i = 0; i < n; ++i) {
        int x = i % actualX, y = i / actualX;
        if (axis == 0) {
            SetChildAlongAxis(*children[i], 0, start + (cellSize_.x + spacing_.x) * x, cellSize_.x);
        } else {
            SetChildAlongAxis(*children[i], 1, start + (cellSize_.y + spacing_.y) * y, cellSize_.y);
        }
    }
}

}  // namespace Engine
