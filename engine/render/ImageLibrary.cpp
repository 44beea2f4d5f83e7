#include "engine/render/ImageLibrary.h"

namespace Engine::Image {

QUORVEL_IMAGE_FUNCTIONS(QUORVEL_LIBRARY_DEFINE)

const std::string& Load() {
    // The library's name for the SDL2 series built against.
    static const std::string failure =
        SharedLibrary::Open("libSDL2_image-2.0.so.0", {QUORVEL_IMAGE_FUNCTIONS(QUORVEL_LIBRARY_ENTRY)});
    return failure;
}

}  // namespace Engine::Image
