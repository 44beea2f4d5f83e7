#pragma once
// Engine::Material: a shader with its parameters (named floats and
// textures). Blit draws a picture into another through one of the shader's
// passes. Setting a parameter that exists allocates nothing, so a material
// updated every frame costs no allocation.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Engine {

class RenderTexture;

class Material {
public:
    explicit Material(std::shared_ptr<const Shader> shader) : shader_(std::move(shader)) {}

    const std::shared_ptr<const Shader>& GetShader() const { return shader_; }
    int PassCount() const { return shader_ ? shader_->PassCount() : 0; }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0) const;
    bool HasFloat(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // Null when not set.
    const std::shared_ptr<Texture>& GetTexture(std::string_view name) const;

    // Draws `source` onto `destination` (null: the screen) with pass `pass`;
    // nothing when the shader has no such pass.
    void Blit(RenderTexture& source, RenderTexture* destination, int pass) const;

private:
    std::shared_ptr<const Shader> shader_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
};

}  // namespace Engine
