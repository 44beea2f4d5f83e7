#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/render/Painter.h"
#include "engine/render/Renderer.h"

namespace Engine {

void DrawList::Clear() {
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
    if (clip_ >= 0 && clips_[clip_] == *screen) return;
    clips_.push_back(*screen);
    clip_ = static_cast<int>(clips_.size()) - 1;
}

void DrawList::AddMesh(const Mesh& mesh, const Affine2D& m, Texture* texture, Color tint) {
    if (mesh.Indices().empty()) return;
    Piece p;
    p.texture = texture;
    p.clip = clip_;
    p.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    p.vertexCount = static_cast<std::uint32_t>(mesh.Vertices().size());
    p.firstIndex = static_cast<std::uint32_t>(localIndices_.size());
    p.indexCount = static_cast<std::uint32_t>(mesh.Indices().size());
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
    localIndices_.insert(localIndices_.end(), mesh.Indices().begin(), mesh.Indices().end());
    pieces_.push_back(p);
    batchesStale_ = true;
}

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
    bool rebatch = false;
    for (std::size_t k = 0; k < count; ++k) {
        Piece& a = pieces_[first + k];
        const Piece& b = from.pieces_[fromFirst + k];
        std::copy_n(from.vertices_.begin() + b.firstVertex, b.vertexCount, vertices_.begin() + a.firstVertex);
        if (a.texture != b.texture) {
            a.texture = b.texture;
            rebatch = true;
        }
    }
    if (rebatch) batchesStale_ = true;
    return true;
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
        int offset = static_cast<int>(p.firstVertex - b.firstVertex);
        for (std::uint32_t i = 0; i < p.indexCount; ++i)
            indices_.push_back(localIndices_[p.firstIndex + i] + offset);
        b.vertexCount += p.vertexCount;
        b.indexCount += p.indexCount;
    }
}

void DrawList::Draw() const {
    SDL_Renderer* r = Renderer::Native();
    if (!r) return;
    int clip = -2;
    for (auto& b : batches_) {
        if (b.clip != clip) {
            Painter::SetClip(b.clip >= 0 ? std::optional<Rect>(clips_[b.clip]) : std::nullopt);
            clip = b.clip;
        }
        SDL_Texture* t = nullptr;
        if (b.texture) {
            t = b.texture->Native();
            if (!t) continue;
            SDL_SetTextureColorMod(t, 255, 255, 255);
            SDL_SetTextureAlphaMod(t, 255);
        }
        SDL_RenderGeometry(r, t, vertices_.data() + b.firstVertex, static_cast<int>(b.vertexCount),
                           indices_.data() + b.firstIndex, static_cast<int>(b.indexCount));
    }
    if (clip >= 0) Painter::SetClip(std::nullopt);
}

}  // namespace Engine
