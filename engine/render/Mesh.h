#pragma once
// Engine::Mesh: what a UI graphic fills and mesh effects modify: vertices in
// the graphic's local space (y up) with an 8-bit colour and a texture
// coordinate, and triangles as index triples.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c) {
        auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return Color::FromRgba32(r, g, b, a); }
};

struct UIVertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

class Mesh {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    void AddVert(Vector2 position, Color32 color, Vector2 uv) { vertices_.push_back({position, color, uv}); }
    void AddTriangle(int i0, int i1, int i2) {
        indices_.push_back(i0);
        indices_.push_back(i1);
        indices_.push_back(i2);
    }
    // A quad from `min` to `max` with uvs from `uvMin` to `uvMax`: vertices
    // bottom-left, top-left, top-right, bottom-right. Its two triangles share
    // the top-left to bottom-right diagonal: SDL's software renderer copies
    // such an upright quad of one colour as a rectangle instead of
    // rasterising two triangles.
    void AddRect(Vector2 min, Vector2 max, Color32 color, Vector2 uvMin = {0, 0}, Vector2 uvMax = {1, 1}) {
        int i = VertexCount();
        AddVert(min, color, uvMin);
        AddVert({min.x, max.y}, color, {uvMin.x, uvMax.y});
        AddVert(max, color, uvMax);
        AddVert({max.x, min.y}, color, {uvMax.x, uvMin.y});
        AddTriangle(i, i + 1, i + 3);
        AddTriangle(i + 1, i + 2, i + 3);
    }
    std::vector<UIVertex>& Vertices() { return vertices_; }
    const std::vector<UIVertex>& Vertices() const { return vertices_; }
    const std::vector<int>& Indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace Engine
