#pragma once
// Engine::SolidTarget: the colour of the headless screen target while all of
// it is one colour (after a clear, or an opaque fill over all of it, with
// nothing drawn since).
//
// SDL's software renderer blends a translucent fill pixel by pixel: over a
// 540 x 960 target that is several times the cost of an opaque fill. A
// translucent fill over all of a one-colour target gives one colour again,
// so it is worked out once on a one-pixel copy of the target (the same SDL
// blend, so the same bytes) and written without blending. A screen fading
// in over the entry scene's plain background draws that way.
//
// Every draw onto the renderer reports itself: a clear through Cleared, a
// solid fill through Filled (which draws it), anything else through Drawn,
// which forgets the colour. Only the headless target (a software renderer
// on an ARGB8888 surface) is followed; a window's renderer blends on its own.

#include <SDL.h>

#include <cstdint>

namespace Engine::SolidTarget {

// The renderer's target was cleared with its draw colour.
void Cleared(SDL_Renderer* renderer);
// Fills `dst` with the renderer's draw colour (blending as the renderer's
// draw blend mode says, or not at all when `opaque`), as SDL_RenderFillRectF.
void Filled(SDL_Renderer* renderer, const SDL_FRect& dst, bool opaque);
// Whether a fill over `dst` is written without blending (all of the
// target, and opaque or over one colour).
bool Serves(SDL_Renderer* renderer, const SDL_FRect& dst, bool opaque);
// Something else was drawn onto the renderer's target.
void Drawn();
// How many translucent fills were written without blending so far.
std::uint64_t Unblended();
// Lets go of the one-pixel copy (the renderer is going away).
void Reset();

}  // namespace Engine::SolidTarget
