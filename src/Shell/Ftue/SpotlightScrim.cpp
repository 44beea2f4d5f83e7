#include "src/Shell/Ftue/SpotlightScrim.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Quorvel::Shell::Ftue {

namespace {

// Where the ray from `c` at angle `a` leaves the square of half side `h` around `c`.
Engine::Vector2 OnSquare(Engine::Vector2 c, float h, float a) {
    const float dx = std::cos(a), dy = std::sin(a);
    const float t = h / std::max(std::abs(dx), std::abs(dy));
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void SpotlightScrim::SetVector(const std::string& name, SpotlightVector value) {
    if (!material) material = std::make_shared<SpotlightMaterial>();
    if (material->GetVector(name) == value) return;
    material->SetVector(name, value);
    SetVerticesDirty();
}

bool SpotlightScrim::IsRaycastLocationValid(Engine::Vector2 localPoint) const {
    if (GetColor().a <= 0.001f) return false;
    const SpotlightVector hole = Hole();
    if (hole.z <= 0) return true;
    const auto& rt = GetRectTransform();
    const Engine::Vector2 world = rt.LocalToWorld(localPoint);
    const float dx = world.x - hole.x, dy = world.y - hole.y;
    return dx * dx + dy * dy > hole.z * hole.z;
}

void SpotlightScrim::OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect& rect) {
    mesh.Clear();
    const Engine::Color32 colour = Engine::Color32::From(GetColor());
    const SpotlightVector hole = Hole();
    const Engine::Vector2 min{rect.x, rect.y}, max{rect.x + rect.width, rect.y + rect.height};
    if (hole.z <= 0) {
        mesh.AddRect(min, max, colour);
        return;
    }
    // The hole in local units: screen pixels through the rectangle's mapping.
    const auto& rt = GetRectTransform();
    const Engine::Vector2 c = rt.WorldToLocal({hole.x, hole.y});
    const Engine::Vector2 edge = rt.WorldToLocal({hole.x + hole.z, hole.y});
    const float r = std::abs(edge.x - c.x);
    // Outside the square around the hole: four bands, clipped to the rectangle.
    const float left = std::clamp(c.x - r, min.x, max.x), right = std::clamp(c.x + r, min.x, max.x);
    const float bottom = std::clamp(c.y - r, min.y, max.y), top = std::clamp(c.y + r, min.y, max.y);
    if (top < max.y) mesh.AddRect({min.x, top}, max, colour);
    if (bottom > min.y) mesh.AddRect(min, {max.x, bottom}, colour);
    if (left > min.x && top > bottom) mesh.AddRect({min.x, bottom}, {left, top}, colour);
    if (right < max.x && top > bottom) mesh.AddRect({right, bottom}, {max.x, top}, colour);
    // Inside the square, between the circle and the square: one quad per
    // segment; the square's corners are segment ends, so each quad's outer
    // side is straight.
    const float pi = 3.14159265358979f;
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a0 = 2 * pi * static_cast<float>(i) / SEGMENTS + pi / 4;
        const float a1 = 2 * pi * static_cast<float>(i + 1) / SEGMENTS + pi / 4;
        const Engine::Vector2 in0{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
        const Engine::Vector2 in1{c.x + r * std::cos(a1), c.y + r * std::sin(a1)};
        const Engine::Vector2 out0 = OnSquare(c, r, a0), out1 = OnSquare(c, r, a1);
        const int k = mesh.VertexCount();
        mesh.AddVert(in0, colour, {0, 0});
        mesh.AddVert(out0, colour, {0, 0});
        mesh.AddVert(out1, colour, {0, 0});
        mesh.AddVert(in1, colour, {0, 0});
        mesh.AddTriangle(k, k + 1, k + 2);
        mesh.AddTriangle(k, k + 2, k + 3);
    }
}

}  // namespace Quorvel::Shell::Ftue
