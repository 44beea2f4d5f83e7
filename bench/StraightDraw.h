#pragma once
// The straight draw the frame benchmarks compare against: every drawn
// graphic of a tree as one SDL fill or one copy of its text's texture, in
// tree order, with nothing of the engine's canvas or draw list in between.
// A text that has just changed (`fresh`) is not taken from the text texture
// cache: the straight draw renders it with SDL_ttf itself, as a program of
// straight SDL calls would for a text it has not drawn before.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextTextureCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace BenchSupport {

struct Quad {
    SDL_FRect rect;
    SDL_Color color;
    std::shared_ptr<Engine::Texture> texture;  // a text's; null for a fill
    const Engine::Text* fresh = nullptr;       // a changed text, rendered by the draw
};

inline SDL_Color ToSdl(Engine::Color c) {
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

inline void Collect(Engine::GameObject& go, std::vector<Quad>& out, const Engine::Text* fresh = nullptr) {
    if (!go.ActiveSelf()) return;
    if (auto* g = go.GetComponent<Engine::Graphic>(); g && g->Enabled() && g->GetColor().a > 0) {
        if (auto* rect = go.GetTransformAs<Engine::RectTransform>()) {
            const Engine::Rect w = rect->WorldRect();
            Quad q{{w.x, static_cast<float>(Engine::Renderer::Height()) - w.YMax(), w.width, w.height},
                   ToSdl(g->GetColor()),
                   nullptr};
            if (auto* text = dynamic_cast<Engine::Text*>(g)) {
                if (text == fresh && !text->GetText().empty()) {
                    q.fresh = text;
                    out.push_back(q);
                } else if (!text->GetText().empty()) {
                    auto font =
                        Engine::Font::Get(Engine::Font::DefaultFamily, static_cast<int>(text->FontSize()));
                    q.texture = Engine::TextTextureCache::Get(*font, text->GetText());
                    q.rect.w = static_cast<float>(q.texture->Width());
                    q.rect.h = static_cast<float>(q.texture->Height());
                    out.push_back(q);
                }
            } else {
                out.push_back(q);
            }
        }
    }
    for (int i = 0; i < go.ChildCount(); ++i) Collect(*go.GetChild(i), out, fresh);
}

inline void DrawStraight(const std::vector<Quad>& quads) {
    SDL_Renderer* r = Engine::Renderer::Native();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    for (const auto& q : quads) {
        if (q.fresh) {
            auto font = Engine::Font::Get(Engine::Font::DefaultFamily, static_cast<int>(q.fresh->FontSize()));
            SDL_Surface* surface = font ? TTF_RenderUTF8_Blended(font->Native(), q.fresh->GetText().c_str(),
                                                                 SDL_Color{255, 255, 255, 255})
                                        : nullptr;
            SDL_Texture* native = surface ? SDL_CreateTextureFromSurface(r, surface) : nullptr;
            if (native) {
                SDL_SetTextureColorMod(native, q.color.r, q.color.g, q.color.b);
                SDL_SetTextureAlphaMod(native, q.color.a);
                const SDL_FRect to{q.rect.x, q.rect.y, static_cast<float>(surface->w),
                                   static_cast<float>(surface->h)};
                SDL_RenderCopyF(r, native, nullptr, &to);
                SDL_DestroyTexture(native);
            }
            if (surface) SDL_FreeSurface(surface);
        } else if (q.texture) {
            SDL_Texture* native = q.texture->Native();
            SDL_SetTextureColorMod(native, q.color.r, q.color.g, q.color.b);
            SDL_SetTextureAlphaMod(native, q.color.a);
            SDL_RenderCopyF(r, native, nullptr, &q.rect);
        } else {
            SDL_SetRenderDrawColor(r, q.color.r, q.color.g, q.color.b, q.color.a);
            SDL_RenderFillRectF(r, &q.rect);
        }
    }
}

}  // namespace BenchSupport
