#include "engine/ui/UIGradient.h"

#include <cmath>

namespace Engine {

void UIGradient::ModifyMesh(Mesh& mesh, const Rect& rect) {
    if (rect.width <= 0 || rect.height <= 0) return;
    float a = angle_ * Mathf::Deg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    // The extent of the rectangle's corners along d, so the ends are exact.
    float half = (std::fabs(d.x) + std::fabs(d.y)) * 0.5f;
    for (auto& v : mesh.Vertices()) {
        Vector2 n{(v.position.x - rect.x) / rect.width - 0.5f, (v.position.y - rect.y) / rect.height - 0.5f};
        float t = half > 0 ? (Vector2::Dot(n, d) / half + 1) * 0.5f : 0.5f;
        Color g = Color::Lerp(color1_, color2_, t);
        v.color = Color32::From(v.color.ToColor() * g);
    }
}

}  // namespace Engine
