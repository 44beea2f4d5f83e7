/*
 * Keeps a one-pixel software copy of the headless target's colour, so a translucent fill over the
 * whole target is blended once and then written opaque. Clears and whole opaque fills set the copy
 * and its owner; a whole translucent fill relies on the copy while that owner matches, and updates
 * it. Partial fills, other targets and Drawn clear the owner, which leaves blending to SDL until
 * the next clear or whole opaque fill. The functions share the state in S().
 */
#include "engine/render/SolidTarget.h"

#include "engine/render/Renderer.h"

namespace Engine::SolidTarget {
namespace {

struct State {
    SDL_Surface* pixel = nullptr;  // the one-pixel copy, in the target's format
    SDL_Renderer* painter = nullptr;
    SDL_Renderer* owner = nullptr;  // the renderer whose target is one colour; null when unknown
    std::uint64_t unblended = 0;
};

State& S() {
    static State s;
    return s;
}

// The headless screen target (not a render texture) of the engine's renderer.
bool Followed(SDL_Renderer* renderer) {
    return renderer && renderer == Renderer::Native() && Renderer::IsHeadless() &&
           SDL_GetRenderTarget(renderer) == nullptr;
}

// An active clip counts as not covering, since pixels outside it would keep their old colour. On a
// 540 x 960 target, a rectangle at -10, -10 of 560 x 980 ends at 550, 970 and covers it; one at 0,
// 0 of 540 x 959 does not.
bool CoversTarget(SDL_Renderer* renderer, const SDL_FRect& dst) {
    if (SDL_RenderIsClipEnabled(renderer)) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return false;
    return dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= static_cast<float>(w) &&
           dst.y + dst.h >= static_cast<float>(h);
}

SDL_Renderer* Painter() {
    auto& s = S();
    if (!s.painter) {
        s.pixel = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        s.painter = s.pixel ? SDL_CreateSoftwareRenderer(s.pixel) : nullptr;
    }
    return s.painter;
}

// Does to the copy what the renderer is about to do to its target.
void Mirror(SDL_Renderer* renderer, bool clear, SDL_BlendMode blend) {
    auto& s = S();
    SDL_Renderer* p = Painter();
    if (!p) {
        s.owner = nullptr;
        return;
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(p, r, g, b, a);
    SDL_SetRenderDrawBlendMode(p, blend);
    if (clear) {
        SDL_RenderClear(p);
    } else {
        SDL_RenderFillRect(p, nullptr);
    }
    // SDL may queue draws, so the flush makes the pixel hold the result before Filled reads it.
    SDL_RenderFlush(p);
    s.owner = renderer;
}

}  // namespace

void Cleared(SDL_Renderer* renderer) {
    if (!Followed(renderer)) {
        Drawn();
        return;
    }
    Mirror(renderer, true, SDL_BLENDMODE_NONE);
}

bool Serves(SDL_Renderer* renderer, const SDL_FRect& dst, bool opaque) {
    if (!Followed(renderer) || !CoversTarget(renderer, dst)) return false;
    if (opaque) return true;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer, &blend);
    return S().owner == renderer && blend == SDL_BLENDMODE_BLEND;
}

void Filled(SDL_Renderer* renderer, const SDL_FRect& dst, bool opaque) {
    auto& s = S();
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    if (!opaque) SDL_GetRenderDrawBlendMode(renderer, &blend);
    const bool whole = Followed(renderer) && CoversTarget(renderer, dst);
    if (whole && opaque) {
        Mirror(renderer, false, SDL_BLENDMODE_NONE);
    } else if (whole && s.owner == renderer && blend == SDL_BLENDMODE_BLEND) {
        // The blend's result, from the copy, written as it is.
        Mirror(renderer, false, SDL_BLENDMODE_BLEND);
        // Mirror clears the owner when the copy cannot be made, and the ordinary fill below then
        // does the work. Otherwise white with alpha 128 over opaque black leaves 128, 128, 128,
        // 255 in the pixel, and that colour is written.
        if (s.owner) {
            Uint8 r = 0, g = 0, b = 0, a = 0, was[4] = {};
            SDL_GetRGBA(*static_cast<const Uint32*>(s.pixel->pixels), s.pixel->format, &r, &g, &b, &a);
            SDL_GetRenderDrawColor(renderer, &was[0], &was[1], &was[2], &was[3]);
            SDL_SetRenderDrawColor(renderer, r, g, b, a);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer, &dst);
            SDL_SetRenderDrawBlendMode(renderer, blend);
            SDL_SetRenderDrawColor(renderer, was[0], was[1], was[2], was[3]);
            ++s.unblended;
            return;
        }
    } else {
        Drawn();
    }
    if (opaque) {
        // The caller's blend mode is read here and put back after the fill, so later draws still
        // blend as it chose.
        SDL_GetRenderDrawBlendMode(renderer, &blend);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer, &dst);
        SDL_SetRenderDrawBlendMode(renderer, blend);
    } else {
        SDL_RenderFillRectF(renderer, &dst);
    }
}

void Drawn() {
    S().owner = nullptr;
}

std::uint64_t Unblended() {
    return S().unblended;
}

void Reset() {
    auto& s = S();
    // The painter draws into the surface, so it goes first. Painter builds both again on the next
    // use.
    if (s.painter) SDL_DestroyRenderer(s.painter);
    if (s.pixel) SDL_FreeSurface(s.pixel);
    s.painter = nullptr;
    s.pixel = nullptr;
    s.owner = nullptr;
}

}  // namespace Engine::SolidTarget
