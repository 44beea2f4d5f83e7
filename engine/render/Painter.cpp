/*
 * Turns meshes, plain rectangles and clip areas given with y up into SDL calls with y down, by
 * subtracting from the target's height. A mesh is first offered to a single-quad shortcut; when
 * that declines, its vertices are converted one by one and sent as indexed triangles. Draws are
 * announced to SolidTarget before they reach SDL. Without a renderer the public calls do nothing.
 */
#include "engine/render/Painter.h"

#include <cmath>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/SolidTarget.h"

namespace Engine {
namespace {

Color32 Mul(Color32 c, Color t) {
    return Color32::From(
        Color(c.r / 255.0f * t.r, c.g / 255.0f * t.g, c.b / 255.0f * t.b, c.a / 255.0f * t.a));
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 0.01f;
}

// One quad laid out as Mesh::AddRect lays it out, after an axis-aligned map.
bool TryFastQuad(const Mesh& mesh, const Affine2D& m, Texture* texture, Color tint) {
    // True means the mesh is dealt with, even when nothing needed drawing; false means nothing was
    // drawn and the caller must take the general path.
    auto& v = mesh.Vertices();
    if (v.size() != 4 || mesh.Indices().size() != 6 || !m.IsAxisAligned()) return false;
    if (!(v[0].color == v[1].color && v[1].color == v[2].color && v[2].color == v[3].color)) return false;
    if (!(v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
          v[0].position.y == v[3].position.y && v[1].position.y == v[2].position.y))
        return false;
    // Corners run bottom-left, top-left, top-right, bottom-right, so corner 0 must lie below and
    // left of corner 2; mirrored or empty quads are declined.
    if (!(v[0].position.x < v[2].position.x && v[0].position.y < v[2].position.y)) return false;
    SDL_Renderer* r = Renderer::Native();
    float H = static_cast<float>(Renderer::Height());
    Vector2 lo = m.Apply(v[0].position), hi = m.Apply(v[2].position);
    // SDL wants the top edge: at height 960, a quad from y 100 to 150 starts at 960 - 150 = 810
    // and is 50 high.
    SDL_FRect dst{lo.x, H - hi.y, hi.x - lo.x, hi.y - lo.y};
    Color32 c = Mul(v[0].color, tint);
    if (c.a == 0) return true;
    if (!texture) {
        SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r, &dst);
        return true;
    }
    if (!(v[0].uv.x == v[1].uv.x && v[2].uv.x == v[3].uv.x && v[0].uv.y == v[3].uv.y &&
          v[1].uv.y == v[2].uv.y))
        return false;
    float W = static_cast<float>(texture->Width()), TH = static_cast<float>(texture->Height());
    float sx = v[0].uv.x * W, sw = (v[2].uv.x - v[0].uv.x) * W;
    // v grows upward but source rows count from the top: with a texture height of 64 and v from
    // 0.5 to 1, sy is 0 and sh is 32.
    float sy = (1.0f - v[2].uv.y) * TH, sh = (v[2].uv.y - v[0].uv.y) * TH;
    if (sw <= 0 || sh <= 0) return false;
    // SDL_Rect holds whole texels, so a source area off the texel grid by 0.01 or more is left to
    // the general path.
    if (!Near(sx, std::round(sx)) || !Near(sy, std::round(sy)) || !Near(sw, std::round(sw)) ||
        !Near(sh, std::round(sh)))
        return false;
    SDL_Texture* t = texture->Native();
    if (!t) return true;
    SDL_Rect src{static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                 static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_RenderCopyF(r, t, &src, &dst);
    return true;
}

}  // namespace

void Painter::DrawMesh(const Mesh& mesh, const Affine2D& toScreen, Texture* texture, Color tint) {
    SDL_Renderer* r = Renderer::Native();
    if (!r || mesh.Indices().empty()) return;
    SolidTarget::Drawn();
    if (TryFastQuad(mesh, toScreen, texture, tint)) return;
    SDL_Texture* t = texture ? texture->Native() : nullptr;
    if (texture && !t) return;
    if (t) {
        // The shortcut leaves its tint on the texture; here the tint goes into the vertex colours,
        // so the modulation returns to neutral.
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    thread_local std::vector<SDL_Vertex> verts;
    verts.clear();
    verts.reserve(mesh.Vertices().size());
    float H = static_cast<float>(Renderer::Height());
    for (auto& v : mesh.Vertices()) {
        Vector2 p = toScreen.Apply(v.position);
        Color32 c = Mul(v.color, tint);
        verts.push_back(SDL_Vertex{{p.x, H - p.y}, {c.r, c.g, c.b, c.a}, {v.uv.x, 1.0f - v.uv.y}});
    }
    SDL_RenderGeometry(r, t, verts.data(), static_cast<int>(verts.size()), mesh.Indices().data(),
                       static_cast<int>(mesh.Indices().size()));
}

void Painter::FillRect(Rect screen, Color color) {
    SDL_Renderer* r = Renderer::Native();
    if (!r) return;
    auto c = Color32::From(color);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_FRect dst{screen.x, static_cast<float>(Renderer::Height()) - screen.YMax(), screen.width,
                  screen.height};
    SolidTarget::Drawn();
    SDL_RenderFillRectF(r, &dst);
}

void Painter::SetClip(std::optional<Rect> screen) {
    SDL_Renderer* r = Renderer::Native();
    if (!r) return;
    if (!screen) {
        SDL_RenderSetClipRect(r, nullptr);
        return;
    }
    // Edges round outward so that partly covered pixels stay inside: at height 960, y from 10.4 to
    // 20.6 gives rows 939 to 950, a height of 11.
    int x0 = static_cast<int>(std::floor(screen->x));
    int x1 = static_cast<int>(std::ceil(screen->XMax()));
    int yTop = Renderer::Height() - static_cast<int>(std::ceil(screen->YMax()));
    int yBottom = Renderer::Height() - static_cast<int>(std::floor(screen->y));
    SDL_Rect rect{x0, yTop, std::max(0, x1 - x0), std::max(0, yBottom - yTop)};
    SDL_RenderSetClipRect(r, &rect);
}

}  // namespace Engine
