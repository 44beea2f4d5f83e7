#pragma once
// Engine::DrawList: a retained list of screen-space triangles that draws
// with one SDL_RenderGeometry call per batch, a run of pieces that share a
// texture and a clip rectangle (all of them blend alike).
//
// A piece is what one mesh added: its vertices already in SDL's space
// (pixels, y down) with their final colours, so drawing the list again
// costs no transform and no colour work. Pieces can be rewritten in place
// when their vertex and index counts stay (a colour change, a text rendered
// anew), which keeps the batches as they are unless the texture change
// joins or splits a run.
//
// A batch that is one upright quad of one colour is drawn as SDL's
// rectangle copy or fill: SDL's software renderer turns such a quad into
// that call anyway, and skipping the geometry call's own work matters when
// neighbours do not share a texture. An opaque fill is written without
// blending (the software renderer blends every pixel otherwise, a tenth of
// the speed for the same result), and a batch whose vertices are all fully
// transparent over a blending texture (or none) is not drawn at all.
//
// The list keeps each batch's SDL texture from when it was built: pixels
// written into a texture reach the screen after Texture::Apply(), and a list
// is built again for a new renderer (its owner checks Renderer::Generation).
//
//     list.Clear();
//     list.SetClip(std::nullopt);
//     list.AddMesh(mesh, toScreen, texture, tint);
//     list.Finish();
//     list.Draw();   // every frame, until something changes

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {

class DrawList {
public:
    struct Piece {
        Texture* texture = nullptr;
        int clip = -1;  // index into the clips, -1 for none
        std::uint32_t firstVertex = 0, vertexCount = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
        std::uint32_t batch = 0;  // set by Finish
    };

    void Clear();
    // The clip rectangle (screen pixels, y up) of the pieces added next.
    void SetClip(std::optional<Rect> screen);
    // Adds `mesh` mapped by `toScreen`, its colours multiplied by `tint`.
    void AddMesh(const Mesh& mesh, const Affine2D& toScreen, Texture* texture, Color tint);
    // Builds the batches after pieces were added, or rewritten with another
    // texture (otherwise the batches stand and it does nothing).
    void Finish();
    void Draw() const;

    std::size_t PieceCount() const { return pieces_.size(); }
    const Piece& PieceAt(std::size_t i) const { return pieces_[i]; }
    // Copies `from`'s pieces [fromFirst, fromFirst + count) over this list's
    // pieces starting at `first`; false (and nothing changed) when their
    // vertex or index counts differ. A piece may change its texture (a text
    // rendered anew): call Finish() after the rewrites, which then builds
    // the batches again.
    bool Rewrite(std::size_t first, const DrawList& from, std::size_t fromFirst, std::size_t count);
    std::size_t BatchCount() const { return batches_.size(); }
    // Changes whenever what the list draws may have changed (cleared,
    // added to, rewritten with other vertices or textures); unique across
    // lists, so two stamps are equal only for one list left as it was.
    std::uint64_t Stamp() const { return stamp_; }
    std::size_t VertexCount() const { return vertices_.size(); }

private:
    struct Batch {
        Texture* texture = nullptr;
        SDL_Texture* native = nullptr;  // the texture's, when the batch was built
        int clip = -1;
        std::uint32_t firstVertex = 0, vertexCount = 0;
        std::uint32_t firstIndex = 0, indexCount = 0;
        std::uint32_t pieces = 0;
        // One upright quad of one colour, drawn as a rectangle copy or fill.
        bool asRect = false;
        // Every vertex fully transparent over a blending texture (or none):
        // the batch leaves every pixel as it was and is not drawn.
        bool invisible = false;
        // Untextured, and its first piece is such a quad (dst, color): it
        // is drawn on its own when the screen has it cheaper (SolidTarget).
        bool leadsWithFill = false;
        SDL_FRect dst{};
        SDL_Rect src{};
        SDL_Color color{};
    };
    // Changes piece `i`'s texture, keeping the batches when they stay valid.
    void Retexture(std::size_t i, Texture* texture);
    // Sets the batch's SDL texture and whether it draws as a rectangle.
    void Prepare(Batch& b);
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> localIndices_;  // relative to their piece's first vertex
    std::vector<int> indices_;       // relative to their batch's first vertex
    std::vector<Piece> pieces_;
    std::vector<Batch> batches_;
    std::vector<Rect> clips_;
    int clip_ = -1;
    bool batchesStale_ = false;
    std::uint64_t stamp_ = 0;
    void Touch();
};

}  // namespace Engine
