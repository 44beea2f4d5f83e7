#pragma once
// TextureLoader: how picture requests and the mock server's image source get
// textures without this library depending on the renderer. The renderer's
// start-up installs the two functions: decoding downloaded bytes, and loading a
// built-in resource by key. Until then (and when decoding fails) the result is
// an absent texture.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace Engine {
class Texture;
}

namespace Quorvel::Common::Networking::Requests {

using TextureHandle = std::shared_ptr<Engine::Texture>;

class TextureLoader {
public:
    using FromBytesFunction = std::function<TextureHandle(std::span<const std::uint8_t>)>;
    using FromResourceFunction = std::function<TextureHandle(std::string_view key)>;

    TextureLoader() = delete;
    static void Install(FromBytesFunction fromBytes, FromResourceFunction fromResource);
    static TextureHandle FromBytes(std::span<const std::uint8_t> bytes);
    static TextureHandle FromResource(std::string_view key);
};

}  // namespace Quorvel::Common::Networking::Requests
