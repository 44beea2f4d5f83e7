#pragma once
// Engine::Affine2D: a 2D affine map (rotation, scale, translation) as the UI
// draw pass composes it down the object tree:
//     | a c tx |
//     | b d ty |
// Apply(p) = (a*x + c*y + tx, b*x + d*y + ty).

#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D Identity() { return {}; }
    // Scale, then rotate by `degrees`, then translate: the order of a Transform.
    static Affine2D FromTRS(Vector2 t, float degrees, Vector2 s) {
        float r = degrees * Mathf::Deg2Rad;
        float cs = degrees == 0 ? 1.0f : std::cos(r), sn = degrees == 0 ? 0.0f : std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: applies o first.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const {
        float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float id = 1.0f / det;
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    // True when the map keeps axis-aligned rectangles axis-aligned and unflipped.
    bool IsAxisAligned() const { return b == 0 && c == 0 && a > 0 && d > 0; }
};

}  // namespace Engine
