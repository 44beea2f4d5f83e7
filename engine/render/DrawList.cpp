/*
 * Collects transformed meshes as pieces, merges neighbouring pieces into batches and draws those
 * through SDL. AddMesh appends under the clip set last, Finish builds and prepares the batches,
 * and Draw only walks them, so Finish must run after the last change and before Draw. Rewrite
 * overwrites pieces of the same shape in place and keeps the batches where it can. A change of
 * content gives the list a new stamp from a counter that all lists share.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SolidTarget.h"

namespace Engine {
namespace {
std::uint64_t g_stamps = 0;

// Compares bits, not values: 0.0 and -0.0 count as different, which costs a needless copy but
// never misses a change.
bool SameVertices(const SDL_Vertex* a, const SDL_Vertex* b, std::size_t n) {
    return std::memcmp(a, b, n * sizeof(SDL_Vertex)) == 0;
}
}  // namespace

// The counter is raised before it is read, so no call hands out 0 and no two calls, on one list or
// on two, give the same stamp.
void DrawList::Touch() {
    stamp_ = ++g_stamps;
}

void DrawList::Clear() {
    Touch();
    vertices_.clear();
    localIndices_.clear();
    indices_.clear();
    pieces_.clear();
    batches_.clear();
    clips_.clear();
    clip_ = -1;
    batchesStale_ = true;
}

void DrawList::SetClip(std::optional<Rect> screen) {
    if (!screen) {
        clip_ = -1;
        return;
    }
    // Only the current clip is compared. Setting A, then B, then A again stores three entries, and
    // since batches compare clip indices, pieces under the first and the third A never share a
    // batch.
    if (clip_ >= 0 && clips_[clip_] == *screen) return;
    clips_.push_back(*screen);
    clip_ = static_cast<int>(clips_.size()) - 1;
}

void DrawList::AddMesh(const Mesh& mesh, const Affine2D& m, Texture* texture, Color tint) {
    // An empty mesh adds no piece, so piece positions, as Rewrite takes them, count only meshes
    // with indices.
    if (mesh.Indices().empty()) return;
    Piece p;
    p.texture = texture;
    p.clip = clip_;
    p.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    p.vertexCount = static_cast<std::uint32_t>(mesh.Vertices().size());
    p.firstIndex = static_cast<std::uint32_t>(localIndices_.size());
    p.indexCount = static_cast<std::uint32_t>(mesh.Indices().size());
    // SDL's y runs down, so at a height of 1080 a y of 1000 is stored as 80. The height is baked
    // into the vertices: after a resize the meshes must be added again.
    float H = static_cast<float>(Renderer::Height());
    bool plain = tint == Color::White();
    for (auto& v : mesh.Vertices()) {
        Vector2 q = m.Apply(v.position);
        Color32 c = v.color;
        if (!plain) {
            c = Color32::From(Color(c.r / 255.0f * tint.r, c.g / 255.0f * tint.g, c.b / 255.0f * tint.b,
                                    c.a / 255.0f * tint.a));
        }
        vertices_.push_back(SDL_Vertex{{q.x, H - q.y}, {c.r, c.g, c.b, c.a}, {v.uv.x, 1.0f - v.uv.y}});
    }
    // Indices stay relative to their own mesh here; Finish shifts them, which lets Rewrite compare
    // them between lists.
    localIndices_.insert(localIndices_.end(), mesh.Indices().begin(), mesh.Indices().end());
    pieces_.push_back(p);
    batchesStale_ = true;
    Touch();
}

// The first loop checks every piece before the second writes one, so a false result leaves this
// list untouched and the caller has to build it anew. Clips are neither compared nor copied: each
// piece keeps the one it was added under.
bool DrawList::Rewrite(std::size_t first, const DrawList& from, std::size_t fromFirst, std::size_t count) {
    if (first + count > pieces_.size() || fromFirst + count > from.pieces_.size()) return false;
    for (std::size_t k = 0; k < count; ++k) {
        const Piece& a = pieces_[first + k];
        const Piece& b = from.pieces_[fromFirst + k];
        if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
        if (!std::equal(localIndices_.begin() + a.firstIndex,
                        localIndices_.begin() + a.firstIndex + a.indexCount,
                        from.localIndices_.begin() + b.firstIndex))
            return false;
    }
    for (std::size_t k = 0; k < count; ++k) {
        Piece& a = pieces_[first + k];
        const Piece& b = from.pieces_[fromFirst + k];
        // The same triangles with the same texture draw the same pixels
        // (the batch is still prepared: that uploads pixels written since).
        if (a.texture != b.texture || !SameVertices(vertices_.data() + a.firstVertex,
                                                    from.vertices_.data() + b.firstVertex, b.vertexCount)) {
            Touch();
            std::copy_n(from.vertices_.begin() + b.firstVertex, b.vertexCount,
                        vertices_.begin() + a.firstVertex);
            if (a.texture != b.texture) Retexture(first + k, b.texture);
        }
        // What Prepare derived from the old vertices no longer holds. With stale batches the
        // piece's batch number may be out of date too, so that work is left to Finish.
        if (!batchesStale_) Prepare(batches_[a.batch]);
    }
    return true;
}

void DrawList::Retexture(std::size_t i, Texture* texture) {
    Piece& p = pieces_[i];
    p.texture = texture;
    if (batchesStale_) return;
    // Alone in its batch, and no neighbour it would now join: the batches
    // Finish would build are these with the new texture.
    Batch& b = batches_[p.batch];
    auto joins = [&](std::size_t other) {
        const Batch& o = batches_[other];
        return o.texture == texture && o.clip == b.clip;
    };
    // With batches textured A, B, A, turning the middle one to A would make Finish build a single
    // batch, so these cannot be kept; nor can a batch of several pieces, which would have to
    // split.
    if (b.pieces == 1 && !(p.batch > 0 && joins(p.batch - 1)) &&
        !(p.batch + 1 < batches_.size() && joins(p.batch + 1))) {
        b.texture = texture;
        return;  // Rewrite prepares the batch
    }
    batchesStale_ = true;
}

void DrawList::Finish() {
    if (!batchesStale_) return;
    batchesStale_ = false;
    batches_.clear();
    indices_.clear();
    indices_.reserve(localIndices_.size());
    for (auto& p : pieces_) {
        if (batches_.empty() || batches_.back().texture != p.texture || batches_.back().clip != p.clip ||
            batches_.back().firstVertex + batches_.back().vertexCount != p.firstVertex) {
            Batch b;
            b.texture = p.texture;
            b.clip = p.clip;
            b.firstVertex = p.firstVertex;
            b.firstIndex = static_cast<std::uint32_t>(indices_.size());
            batches_.push_back(b);
        }
        Batch& b = batches_.back();
        p.batch = static_cast<std::uint32_t>(batches_.size() - 1);
        ++b.pieces;
        // Draw passes SDL a pointer to the batch's first vertex, so indices count from there: a
        // piece starting at vertex 10 in a batch starting at 6 has offset 4, and its local index 2
        // becomes 6.
        int offset = static_cast<int>(p.firstVertex - b.firstVertex);
        for (std::uint32_t i = 0; i < p.indexCount; ++i)
            indices_.push_back(localIndices_[p.firstIndex + i] + offset);
        b.vertexCount += p.vertexCount;
        b.indexCount += p.indexCount;
    }
    // Runs once all batches are complete, because Prepare reads their final counts and indices.
    for (auto& b : batches_) Prepare(b);
}

void DrawList::Prepare(Batch& b) {
    b.native = b.texture ? b.texture->Native() : nullptr;
    b.asRect = false;
    b.invisible = std::all_of(vertices_.begin() + b.firstVertex, vertices_.begin() + b.firstVertex + b.vertexCount,
                              [](const SDL_Vertex& v) { return v.color.a == 0; });
    // Zero alpha leaves the target unchanged only under plain blending; in another mode, or when
    // the query fails, the batch is drawn.
    if (b.invisible && b.native) {
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        b.invisible = SDL_GetTextureBlendMode(b.native, &mode) == 0 && mode == SDL_BLENDMODE_BLEND;
    }
    b.leadsWithFill = false;
    // Mesh::AddRect's quad: bottom-left, top-left, top-right, bottom-right
    // (SDL's y down), triangles on the top-left to bottom-right diagonal.
    static constexpr int kQuad[6] = {0, 1, 3, 1, 2, 3};
    // Two shapes qualify: a batch that is exactly one quad can be drawn whole as a rectangle, and
    // a longer untextured one can have just its first quad replaced by a fill.
    const bool leads = !b.texture && b.pieces > 1 && b.vertexCount > 4 && b.indexCount > 6;
    if (!leads && (b.pieces != 1 || b.vertexCount != 4 || b.indexCount != 6)) return;
    if (!std::equal(kQuad, kQuad + 6, indices_.begin() + b.firstIndex)) return;
    const SDL_Vertex* v = vertices_.data() + b.firstVertex;
    auto same = [](const SDL_Color& x, const SDL_Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    if (!(same(v[0].color, v[1].color) && same(v[0].color, v[2].color) && same(v[0].color, v[3].color)))
        return;
    // Exact comparisons leave a rotated, skewed, flipped or empty quad to the geometry path.
    // Written as a negated conjunction, the test turns away NaN positions as well.
    if (!(v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
          v[1].position.y == v[2].position.y && v[0].position.y == v[3].position.y &&
          v[1].position.x < v[3].position.x && v[1].position.y < v[3].position.y))
        return;
    b.color = v[0].color;
    // A top-left corner at (10, 20) and a bottom-right one at (110, 70) give {10, 20, 100, 50}.
    b.dst = {v[1].position.x, v[1].position.y, v[3].position.x - v[1].position.x,
             v[3].position.y - v[1].position.y};
    if (leads) {
        b.leadsWithFill = true;
        return;
    }
    if (!b.texture) {
        b.asRect = true;
        return;
    }
    if (!(v[0].tex_coord.x == v[1].tex_coord.x && v[2].tex_coord.x == v[3].tex_coord.x &&
          v[1].tex_coord.y == v[2].tex_coord.y && v[0].tex_coord.y == v[3].tex_coord.y))
        return;
    // Only a source of whole texels: anything else is left to the geometry.
    float W = static_cast<float>(b.texture->Width()), H = static_cast<float>(b.texture->Height());
    // On a texture 64 wide, u from 0.25 to 0.75 gives sx 16 and sw 32, which passes; a start of
    // 0.26 gives 16.64 and stays geometry. The small tolerance below absorbs float rounding, and
    // mirrored coordinates fail on a negative size.
    float sx = v[1].tex_coord.x * W, sy = v[1].tex_coord.y * H;
    float sw = v[3].tex_coord.x * W - sx, sh = v[3].tex_coord.y * H - sy;
    auto whole = [](float f) { return std::fabs(f - std::round(f)) < 0.01f; };
    if (sw <= 0 || sh <= 0 || !whole(sx) || !whole(sy) || !whole(sw) || !whole(sh)) return;
    b.src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
             static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
    b.asRect = true;
}

void DrawList::Draw() const {
    SDL_Renderer* r = Renderer::Native();
    if (!r) return;
    // Matches neither an index nor -1 (no clip), so the first batch sets its clip even when that
    // is none.
    int clip = -2;
    for (auto& b : batches_) {
        if (b.clip != clip) {
            Painter::SetClip(b.clip >= 0 ? std::optional<Rect>(clips_[b.clip]) : std::nullopt);
            clip = b.clip;
        }
        SDL_Texture* t = b.native;
        // Without this a textured batch that has no native texture would be drawn as a plain
        // coloured shape.
        if ((b.texture && !t) || b.invisible) continue;
        if (b.asRect) {
            const SDL_Color& c = b.color;
            if (!t) {
                SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
                // An opaque fill blends to its own colour: written without
                // the blend, a whole screen of it costs a tenth (and a
                // translucent one over a one-colour screen, too).
                SolidTarget::Filled(r, b.dst, c.a == 255);
            } else {
                // Modulation stays on the texture between draws, so both calls are needed before
                // each copy, white included.
                SDL_SetTextureColorMod(t, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(t, c.a);
                SDL_RenderCopyF(r, t, &b.src, &b.dst);
                SolidTarget::Drawn();
            }
            continue;
        }
        std::uint32_t skip = 0;
        if (b.leadsWithFill && SolidTarget::Serves(r, b.dst, b.color.a == 255)) {
            // SDL fills that first quad as a rectangle anyway, blending
            // every pixel of it; its pixels come out the same this way.
            const SDL_Color& c = b.color;
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SolidTarget::Filled(r, b.dst, c.a == 255);
            // Skips the first quad's six indices only; its vertices are still passed, so the
            // remaining indices keep their meaning.
            skip = 6;
        }
        // Vertex colours modulate the texture (its own modulation is not used).
        SDL_RenderGeometry(r, t, vertices_.data() + b.firstVertex, static_cast<int>(b.vertexCount),
                           indices_.data() + b.firstIndex + skip, static_cast<int>(b.indexCount - skip));
        SolidTarget::Drawn();
    }
    // Later drawing must not inherit the last batch's clip; at -1 or -2 there is none to undo.
    if (clip >= 0) Painter::SetClip(std::nullopt);
}

}  // namespace Engine
