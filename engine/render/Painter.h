#pragma once
// Engine::Painter draws meshes on the Renderer's target. Positions come in
// screen pixels with y up (the UI's space, after the object's transform);
// the painter flips them to SDL's y-down. A mesh that is one axis-aligned
// quad of one colour goes through SDL's rectangle copy or fill, the fast
// paths of the software renderer; anything else through SDL_RenderGeometry.

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace Engine {

class Painter {
public:
    // `toScreen` maps the mesh's local positions to screen pixels; `tint`
    // multiplies every vertex colour (canvas group alpha, text colour).
    static void DrawMesh(const Mesh& mesh, const Affine2D& toScreen, Texture* texture,
                         Color tint = Color::White());
    // A solid rectangle in screen pixels (y up).
    static void FillRect(Rect screen, Color color);
    // Restricts drawing to a screen rectangle (y up); nullopt draws everywhere.
    static void SetClip(std::optional<Rect> screen);
};

}  // namespace Engine
