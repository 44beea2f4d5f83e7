/*
 * Multiplies vertex colours by a gradient chosen from each vertex's place in the rectangle.
 * ModifyMesh turns the angle into a direction, splits the vertex buffer into equal runs and blends
 * two neighbouring stops within each run. Because colours are multiplied, the graphic's own tint
 * still shows through.
 */
#include "src/Shared/Components/Effects/MultiColorGradient.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"

namespace Quorvel::Common::Components {

bool MultiColorGradient::RaycastTarget() const {
    auto* g = TargetGraphic();
    return g && g->RaycastTarget();
}

void MultiColorGradient::SetRaycastTarget(bool value) {
    if (auto* g = TargetGraphic()) g->SetRaycastTarget(value);
}

void MultiColorGradient::ModifyMesh(Engine::Mesh& mesh, const Engine::Rect& r) {
    if (!IsActiveAndEnabled() || GradientColors.size() < 2) return;
    constexpr float kDegToRad = 0.017453292f;
    Engine::Vector2 d{std::cos(Angle * kDegToRad), std::sin(Angle * kDegToRad)};
    // A rectangle without width or height has no direction to correct.
    if (!IgnoreRatio && r.width != 0 && r.height != 0) {
        Engine::Vector2 v{d.x * r.height / r.width, d.y};
        const float length = std::sqrt(v.x * v.x + v.y * v.y);
        if (length > 0) d = {v.x / length, v.y / length};
    }
    auto& verts = mesh.Vertices();
    const int n = static_cast<int>(GradientColors.size()) - 1;
    // Three stops and 8 vertices give n = 2 and k = 4; vertices left over by an uneven division
    // keep their colour.
    const int k = static_cast<int>(verts.size()) / n;
    for (int i = 0; i < n; ++i) {
        // Runs start at the bottom edge, so stops are read backwards: of three, run 0 goes from
        // stop 2 to stop 1.
        const Engine::Color a = GradientColors[n - i];
        const Engine::Color b = GradientColors[n - i - 1];
        for (int j = i * k; j < i * k + k; ++j) {
            auto& v = verts[j];
            const float u = r.width != 0 ? (v.position.x - r.x) / r.width - 0.5f : 0;
            const float w = r.height != 0 ? (v.position.y - r.y) / r.height - 0.5f : 0;
            const float g = 0.5f + d.y * u + d.x * w;
            // Rescales g to this segment: with n = 2 and i = 1, g = 0.75 gives t = 0.5.
            const float t = std::clamp((g - static_cast<float>(i) / n) * n, 0.0f, 1.0f);
            v.color = Engine::Color32::From(v.color.ToColor() * Engine::Color::Lerp(a, b, t));
        }
    }
}

}  // namespace Quorvel::Common::Components
