/*
 * Divides the rectangle into equal cells and emits one quad for each. A size change recomputes the
 * cell size and marks the graphic dirty; OnPopulateMesh repeats the division if its rectangle
 * differs from sizedFor, then appends the quads through AddQuad.
 */
#include "src/Shared/Components/Effects/UIQuadMaker.h"

#include "engine/ui/RectTransform.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Components {

void UIQuadMaker::OnRectTransformDimensionsChange() {
    Graphic::OnRectTransformDimensionsChange();
    const Engine::Rect r = GetRectTransform().GetRect();
    sizedFor = r.Size();
    // A grid without cells keeps its last cell size.
    if (NumberOfCols > 0) quadHeight = r.height / NumberOfCols;
    if (NumberOfRows > 0) quadWidth = r.width / NumberOfRows;
    SetVerticesDirty();
    SetMaterialDirty();
}

void UIQuadMaker::AddQuad(Engine::Mesh& mesh, Engine::Vector2 c1, Engine::Vector2 c2, Engine::Vector2 uv1,
                          Engine::Vector2 uv2) const {
    // Indices count from the vertices already present, so quads can be appended in turn: the
    // second one starts at 4.
    const int i0 = mesh.VertexCount();
    const auto color = Engine::Color32::From(GetColor());
    mesh.AddVert({c1.x, c1.y}, color, {uv1.x, uv1.y});
    mesh.AddVert({c2.x, c1.y}, color, {uv2.x, uv1.y});
    mesh.AddVert({c2.x, c2.y}, color, {uv2.x, uv2.y});
    mesh.AddVert({c1.x, c2.y}, color, {uv1.x, uv2.y});
    // Both triangles share the diagonal from i0 to i0 + 2 and wind the same way.
    mesh.AddTriangle(i0, i0 + 2, i0 + 1);
    mesh.AddTriangle(i0 + 3, i0 + 2, i0);
}

void UIQuadMaker::OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect& rect) {
    // The first mesh comes before any size change is reported.
    if (rect.Size() != sizedFor) {
        sizedFor = rect.Size();
        if (NumberOfCols > 0) quadHeight = rect.height / NumberOfCols;
        if (NumberOfRows > 0) quadWidth = rect.width / NumberOfRows;
    }
    // Only the side without a size falls back to 1; the other keeps its computed value.
    if (quadHeight <= 0 || quadWidth <= 0) {
        Utils::Logger::GetLogger<UIQuadMaker>().Warn("The quad grid has no size; drawing cells of 1 unit");
        quadHeight = quadHeight > 0 ? quadHeight : 1;
        quadWidth = quadWidth > 0 ? quadWidth : 1;
    }
    mesh.Clear();
    if (NumberOfCols < 1) return;
    const Engine::Vector2 origin{rect.x, rect.y};
    for (int i = 0; i < NumberOfCols; ++i) {
        for (int c = 0; c < NumberOfRows; ++c) {
            // A 100 by 60 rectangle with 2 by 2 cells has cells of 50 by 30, so i = 0, c = 1 spans
            // x 50 to 100 and y 0 to 30 from the origin.
            AddQuad(mesh, {origin.x + quadWidth * c, origin.y + quadHeight * i},
                    {origin.x + quadWidth * (c + 1), origin.y + quadHeight * (i + 1)}, {0, 0}, {1, 1});
        }
    }
}

}  // namespace Quorvel::Common::Components
