#pragma once
// The SDL_image functions the engine calls, loaded from the system's shared
// library the first time an image that is not a PNG is read, or a picture
// is written. SDL_image brings every format's codec library (JPEG, TIFF,
// WebP and theirs): linked into the executable they made every start-up
// load and relocate them, though the client's own images are PNGs, which
// the texture loader decodes with libpng (already loaded for the font
// renderer).
//
// Each function is a pointer of the same name and type as SDL_image's own,
// in namespace Engine::Image, called as `Image::IMG_...` once
// `Image::Load()` has succeeded (IMG_GetError is SDL_GetError).

#include <SDL_image.h>

#include <string>

#include "engine/core/SharedLibrary.h"

// X(function) for each function the engine calls.
#define QUORVEL_IMAGE_FUNCTIONS(X) \
    X(IMG_Load)                    \
    X(IMG_Load_RW)                 \
    X(IMG_SaveJPG_RW)              \
    X(IMG_SavePNG)

namespace Engine::Image {

QUORVEL_IMAGE_FUNCTIONS(QUORVEL_LIBRARY_DECLARE)

// Loads the library once (thread-safe) and resolves every function. Empty
// when all is there; otherwise what is missing (on this call and every
// later one).
const std::string& Load();

}  // namespace Engine::Image
