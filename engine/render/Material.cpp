/*
 * Keeps a material's parameters in two name-value lists searched from the front, and runs a shader
 * pass with the render target switched around it. The setters overwrite a matching entry or append
 * one, so a name occurs once per list, and the pass is handed the material to read them from.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/RenderTexture.h"

namespace Engine {
namespace {

// V deduces as const in the getters, so they get a const iterator while the setters can write
// through theirs.
template <typename V>
auto FindNamed(V& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}

}  // namespace

void Material::SetFloat(std::string_view name, float value) {
    auto it = FindNamed(floats_, name);
    if (it != floats_.end()) {
        it->second = value;
        return;
    }
    floats_.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = FindNamed(floats_, name);
    return it != floats_.end() ? it->second : fallback;
}

bool Material::HasFloat(std::string_view name) const {
    return FindNamed(floats_, name) != floats_.end();
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    auto it = FindNamed(textures_, name);
    if (it != textures_.end()) {
        it->second = std::move(texture);
        return;
    }
    textures_.emplace_back(std::string(name), std::move(texture));
}

const std::shared_ptr<Texture>& Material::GetTexture(std::string_view name) const {
    // A miss needs an object that outlives the call, since the result is a reference.
    static const std::shared_ptr<Texture> none;
    auto it = FindNamed(textures_, name);
    return it != textures_.end() ? it->second : none;
}

void Material::Blit(RenderTexture& source, RenderTexture* destination, int pass) const {
    const Shader::Pass* p = shader_ ? shader_->GetPass(pass) : nullptr;
    if (!p || !*p) return;
    // Remembered so that a blit made while another target is active leaves that target in place
    // afterwards.
    RenderTexture* before = RenderTexture::Active();
    RenderTexture::SetActive(destination);
    (*p)(*this, source);
    RenderTexture::SetActive(before);
}

}  // namespace Engine
