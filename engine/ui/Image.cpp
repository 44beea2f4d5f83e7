/*
 * Builds an image's mesh in one of four ways: stretched, nine-sliced, tiled or partly filled.
 * OnPopulateMesh picks the builder by type, after AspectRect has narrowed the rectangle for simple
 * and filled images; sliced and tiled ones cover it whole. Each builder works out corners in local
 * space and matching fractions of the sprite, which SpriteUV turns into texture coordinates. Only
 * the filled builders can run without a sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
namespace {

// Sprite uv of a point given as a fraction (0..1) of the sprite.
Vector2 SpriteUV(const Sprite* s, Vector2 f) {
    // A filled image may have no sprite; the fraction itself then serves as uv.
    if (!s) return f;
    return s->UV({f.x * s->Size().x, f.y * s->Size().y});
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // A new sprite needs a new mesh and, unlike a colour change, also a layout pass.
    SetVerticesDirty();
    if (GetGameObject().GetTransformAs<RectTransform>())
        LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    GetRectTransform().SetSizeWithCurrentAnchors(RectAxis::Horizontal, PreferredWidth());
    GetRectTransform().SetSizeWithCurrentAnchors(RectAxis::Vertical, PreferredHeight());
}

Engine::Rect Image::AspectRect(const Engine::Rect& r) const {
    // Leaves the rectangle alone when a height is zero or less, as both are divisors below.
    if (!preserveAspect_ || !sprite_ || sprite_->Size().y <= 0 || r.height <= 0) return r;
    float spriteRatio = sprite_->Size().x / sprite_->Size().y;
    float rectRatio = r.width / r.height;
    Vector2 pivot = GetRectTransform().Pivot();
    Engine::Rect out = r;
    // The side that is too long shrinks, and the pivot divides the room left over. A square sprite
    // in 200 by 100 becomes 100 wide and, with pivot 0.5, moves right by 50.
    if (spriteRatio > rectRatio) {
        out.height = r.width / spriteRatio;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteRatio;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

void Image::OnPopulateMesh(Mesh& mesh, const Engine::Rect& rect) {
    Color32 c = Color32::From(GetColor());
    // Without a sprite the image is a plain colour; a filled one still draws
    // only its filled part, so a progress bar or ring shows its amount.
    if (!sprite_ && type_ != ImageType::Filled) {
        mesh.AddRect(rect.Min(), rect.Max(), c);
        return;
    }
    switch (type_) {
        case ImageType::Simple:
            Simple(mesh, AspectRect(rect), c);
            break;
        case ImageType::Sliced:
            // Without borders there is nothing to slice, so the sprite is stretched over the whole
            // rectangle, with no aspect correction.
            if (sprite_->Border().IsZero()) {
                Simple(mesh, rect, c);
            } else {
                Sliced(mesh, rect, c);
            }
            break;
        case ImageType::Tiled:
            Tiled(mesh, rect, c);
            break;
        case ImageType::Filled:
            if (fillMethod_ == FillMethod::Radial360) {
                FilledRadial(mesh, AspectRect(rect), c);
            } else {
                FilledLinear(mesh, AspectRect(rect), c);
            }
            break;
    }
}

void Image::Simple(Mesh& mesh, const Engine::Rect& r, Color32 c) const {
    mesh.AddRect(r.Min(), r.Max(), c, SpriteUV(sprite_.get(), {0, 0}), SpriteUV(sprite_.get(), {1, 1}));
}

void Image::Sliced(Mesh& mesh, const Engine::Rect& r, Color32 c) const {
    const auto& b = sprite_->Border();
    Vector2 size = sprite_->Size();
    // Borders in layout units, shrunk together when the rectangle is smaller.
    float l = b.left / pixelsPerUnit_, rr = b.right / pixelsPerUnit_;
    float bo = b.bottom / pixelsPerUnit_, t = b.top / pixelsPerUnit_;
    // Borders of 20 and 40 in a width of 30 are scaled by 0.5 to 10 and 20, so they meet without
    // overlapping. The second test avoids dividing by zero.
    if (l + rr > r.width && l + rr > 0) {
        float k = r.width / (l + rr);
        l *= k;
        rr *= k;
    }
    if (bo + t > r.height && bo + t > 0) {
        float k = r.height / (bo + t);
        bo *= k;
        t *= k;
    }
    float xs[4] = {r.x, r.x + l, r.XMax() - rr, r.XMax()};
    float ys[4] = {r.y, r.y + bo, r.YMax() - t, r.YMax()};
    // These come from the unscaled borders in sprite units, so shrunk borders squeeze their part
    // of the sprite and do not crop it.
    float us[4] = {0, b.left / size.x, 1 - b.right / size.x, 1};
    float vs[4] = {0, b.bottom / size.y, 1 - b.top / size.y, 1};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter_) continue;
            // Skips cells with no area, such as those of a missing border or a middle squeezed out
            // by shrunk borders.
            if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
            mesh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, c, SpriteUV(sprite_.get(), {us[x], vs[y]}),
                         SpriteUV(sprite_.get(), {us[x + 1], vs[y + 1]}));
        }
    }
}

void Image::Tiled(Mesh& mesh, const Engine::Rect& r, Color32 c) const {
    Vector2 tile = sprite_->Size() / pixelsPerUnit_;
    if (tile.x <= 0 || tile.y <= 0) return;
    // Keep the tile count sane for tiny sprites on big rectangles.
    if (r.width / tile.x * (r.height / tile.y) > 16384) return Simple(mesh, r, c);
    // The small margin stops rounding from adding a sliver of a tile at the far edge.
    for (float y = r.y; y < r.YMax() - 1e-3f; y += tile.y) {
        float y1 = std::min(y + tile.y, r.YMax());
        for (float x = r.x; x < r.XMax() - 1e-3f; x += tile.x) {
            float x1 = std::min(x + tile.x, r.XMax());
            // The last tile is cropped, not squeezed: tiles of 100 across 250 end with one 50 wide
            // that shows the first half of the sprite.
            mesh.AddRect({x, y}, {x1, y1}, c, SpriteUV(sprite_.get(), {0, 0}),
                         SpriteUV(sprite_.get(), {(x1 - x) / tile.x, (y1 - y) / tile.y}));
        }
    }
}

void Image::FilledLinear(Mesh& mesh, const Engine::Rect& r, Color32 c) const {
    if (fillAmount_ <= 0) return;
    // The same fractions cut both rectangle and sprite, so filling uncovers the picture without
    // stretching it. An amount of 0.25 from origin 1 keeps 0.75 to 1, the right or top quarter.
    Vector2 f0{0, 0}, f1{1, 1};
    if (fillMethod_ == FillMethod::Horizontal) {
        if (fillOrigin_ == 1) {
            f0.x = 1 - fillAmount_;
        } else {
            f1.x = fillAmount_;
        }
    } else {
        if (fillOrigin_ == 1) {
            f0.y = 1 - fillAmount_;
        } else {
            f1.y = fillAmount_;
        }
    }
    Vector2 p0{r.x + r.width * f0.x, r.y + r.height * f0.y}, p1{r.x + r.width * f1.x, r.y + r.height * f1.y};
    mesh.AddRect(p0, p1, c, SpriteUV(sprite_.get(), f0), SpriteUV(sprite_.get(), f1));
}

void Image::FilledRadial(Mesh& mesh, const Engine::Rect& r, Color32 c) const {
    if (fillAmount_ <= 0) return;
    // Work on the square [-1, 1]^2, then map to the rectangle and the sprite.
    static const float startAngles[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = startAngles[std::clamp(fillOrigin_, 0, 3)];
    // Angles grow anticlockwise, so a clockwise fill has a negative sweep.
    float sweep = 360.0f * fillAmount_ * (fillClockwise_ ? -1.0f : 1.0f);
    auto boundary = [](float deg) {
        float a = deg * Mathf::Deg2Rad;
        Vector2 d{std::cos(a), std::sin(a)};
        // Dividing by the larger component pushes the direction out to the square's edge: 45
        // degrees lands on (1, 1). A unit vector's larger component is never zero.
        float m = std::max(std::fabs(d.x), std::fabs(d.y));
        return Vector2{d.x / m, d.y / m};
    };
    // The start, every square corner the sweep passes and the end, on the
    // stack: room for all 17 corners tried, though a sweep passes at most 4.
    float angles[19];
    int count = 0;
    angles[count++] = start;
    for (int k = -8; k <= 8; ++k) {
        float corner = 45.0f + 90.0f * k;
        // Corners need their own vertices, or a triangle spanning one would cut it off. The strict
        // comparison keeps a sweep that ends on a corner from adding it twice.
        bool inside = sweep < 0 ? (corner < start && corner > start + sweep)
                                : (corner > start && corner < start + sweep);
        if (inside) angles[count++] = corner;
    }
    angles[count++] = start + sweep;
    // Puts the angles in sweep order for the fan. Half a clockwise fill from the bottom sorts to
    // -270, -225, -135, -90, and is then reversed to run from the start at -90.
    std::sort(angles, angles + count);
    if (sweep < 0) std::reverse(angles, angles + count);
    auto toRect = [&](Vector2 q) {
        Vector2 f{(q.x + 1) / 2, (q.y + 1) / 2};
        return std::pair{Vector2{r.x + r.width * f.x, r.y + r.height * f.y}, SpriteUV(sprite_.get(), f)};
    };
    // Indices count from the vertices already in the mesh, so the fan stays right when it is not
    // the first shape added.
    int centre = mesh.VertexCount();
    auto [cp, cuv] = toRect({0, 0});
    mesh.AddVert(cp, c, cuv);
    for (int i = 0; i < count; ++i) {
        auto [p, uv] = toRect(boundary(angles[i]));
        mesh.AddVert(p, c, uv);
    }
    // Vertex centre + 1 + i belongs to angle i, and each neighbouring pair forms a triangle with
    // the centre: 4 angles give 3 triangles.
    for (int i = 0; i + 1 < count; ++i) mesh.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
}

}  // namespace Engine
