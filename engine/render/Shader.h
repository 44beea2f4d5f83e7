#pragma once
// Engine::Shader: what a material draws with. SDL's 2D renderer runs no
// programs of ours, so a shader here is a named list of passes written in
// C++: a pass draws a source picture onto the active render target with
// SDL's copies, blend modes and colour/alpha modulation, reading the
// material's parameters. Shaders are found by name (Find), as assets are.
//
// Built in:
//   "Transitions/Crossfade"  pass 0 copies the source opaque; pass 1 draws
//                            the source over it with the alpha of the
//                            float "_Progress" (0 to 1). It reads no
//                            pattern texture.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Material;
class RenderTexture;

class Shader {
public:
    using Pass = std::function<void(const Material& material, RenderTexture& source)>;
    static constexpr const char* CROSSFADE = "Transitions/Crossfade";
    static constexpr const char* PROGRESS = "_Progress";

    Shader(std::string name, std::vector<Pass> passes) : name_(std::move(name)), passes_(std::move(passes)) {}
    const std::string& Name() const { return name_; }
    int PassCount() const { return static_cast<int>(passes_.size()); }
    // Null when out of range.
    const Pass* GetPass(int index) const;

    // The shader registered under `name` (the built-ins included), or null.
    static std::shared_ptr<const Shader> Find(std::string_view name);
    // Registers `shader` under its name; a later one replaces an earlier one.
    static void Register(std::shared_ptr<const Shader> shader);

private:
    std::string name_;
    std::vector<Pass> passes_;
};

}  // namespace Engine
