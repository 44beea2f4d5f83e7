/*
 * Holds a registry of named shaders, each a list of passes that are plain functions drawing with
 * SDL, and seeds it with a crossfade. Lookups return shared ownership, so a shader stays usable
 * after another replaces it under the same name. The crossfade lays one source down opaque, then
 * blends a source over it by the material's progress.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SolidTarget.h"

namespace Engine {
namespace {

// Draws `source` over the whole active target with `blend` and `alpha`.
void Copy(RenderTexture& source, SDL_BlendMode blend, std::uint8_t alpha) {
    SDL_Renderer* r = Renderer::Native();
    SDL_Texture* t = source.Native();
    if (!r || !t) return;
    SDL_SetTextureBlendMode(t, blend);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, alpha);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SolidTarget::Drawn();
    // These settings persist on the texture, so the defaults are restored for whoever draws it
    // next.
    SDL_SetTextureAlphaMod(t, 255);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

std::shared_ptr<const Shader> MakeCrossfade() {
    std::vector<Shader::Pass> passes;
    passes.emplace_back(
        [](const Material&, RenderTexture& source) { Copy(source, SDL_BLENDMODE_NONE, 255); });
    passes.emplace_back([](const Material& m, RenderTexture& source) {
        const float p = std::clamp(m.GetFloat(Shader::PROGRESS), 0.0f, 1.0f);
        // Progress 0.5 gives 127.5, which lround takes to 128; values outside 0 to 1 were clamped,
        // so the cast cannot overflow.
        const auto alpha = static_cast<std::uint8_t>(std::lround(p * 255.0f));
        // At alpha 0 the blend would change nothing, so the copy is skipped.
        if (alpha > 0) Copy(source, SDL_BLENDMODE_BLEND, alpha);
    });
    return std::make_shared<const Shader>(Shader::CROSSFADE, std::move(passes));
}

std::vector<std::shared_ptr<const Shader>>& Registry() {
    // Allocated once on first use and never freed, so it stays usable during static destruction.
    static auto* shaders = new std::vector<std::shared_ptr<const Shader>>{MakeCrossfade()};
    return *shaders;
}

}  // namespace

const Shader::Pass* Shader::GetPass(int index) const {
    if (index < 0 || index >= PassCount()) return nullptr;
    // The pointer leads into the shader's own list, so it is valid only while the shader lives.
    return &passes_[static_cast<std::size_t>(index)];
}

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    for (auto& s : Registry())
        if (s->Name() == name) return s;
    return nullptr;
}

void Shader::Register(std::shared_ptr<const Shader> shader) {
    if (!shader) return;
    auto& all = Registry();
    // Removing the old entry first keeps names unique; it must precede the move below, which
    // empties shader.
    std::erase_if(all, [&](const std::shared_ptr<const Shader>& s) { return s->Name() == shader->Name(); });
    all.push_back(std::move(shader));
}

}  // namespace Engine
