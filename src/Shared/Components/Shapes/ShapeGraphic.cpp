/*
 * Rebuilds the whole mesh from the current kind, angles and radius, either as one triangle or as a
 * strip of thin quads around the centre.
 */
#include "src/Shared/Components/Shapes/ShapeGraphic.h"

#include <algorithm>
#include <cmath>

namespace Quorvel::Common::Components {

void ShapeGraphic::OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect& rect) {
    mesh.Clear();
    const auto c = Engine::Color32::From(GetColor());
    const Engine::Vector2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
    if (kind_ == Kind::Triangle) {
        mesh.AddVert({rect.x, rect.y + rect.height}, c, {0, 1});
        mesh.AddVert({rect.x + rect.width, rect.y + rect.height}, c, {1, 1});
        mesh.AddVert({centre.x, rect.y}, c, {0.5f, 0});
        mesh.AddTriangle(0, 1, 2);
        return;
    }
    const float sweep = std::clamp(sweep_, 0.0f, 360.0f);
    if (sweep <= 0) return;
    const float outer = std::min(rect.width, rect.height) / 2;
    const float inner = outer * std::clamp(inner_, 0.0f, 1.0f);
    // About one segment per 6 degrees keeps the edge round at wheel sizes.
    const int segments = std::max(1, static_cast<int>(std::ceil(sweep / 6)));
    auto at = [&](float degrees, float radius) {
        const float r = degrees * Engine::Mathf::Deg2Rad;
        // Sine on x and cosine on y make 0 degrees point up and 90 point right.
        return Engine::Vector2{centre.x + radius * std::sin(r), centre.y + radius * std::cos(r)};
    };
    for (int i = 0; i <= segments; ++i) {
        const float d = start_ + sweep * static_cast<float>(i) / static_cast<float>(segments);
        mesh.AddVert(at(d, inner), c, {0.5f, 0.5f});
        mesh.AddVert(at(d, outer), c, {0.5f, 0.5f});
        if (i == 0) continue;
        const int k = 2 * i;
        // Step i adds vertices 2i (inner) and 2i + 1 (outer). At i = 1 the triangles are 0, 1, 3
        // and 0, 3, 2; with no inner radius the second has no area and is left out.
        mesh.AddTriangle(k - 2, k - 1, k + 1);
        if (inner > 0) mesh.AddTriangle(k - 2, k + 1, k);
    }
}

}  // namespace Quorvel::Common::Components
