#pragma once
// Engine::TexturePrefetch: a picture file that will be loaded soon, read and
// decoded on a thread of its own meanwhile. The next Texture::Load of the
// same path takes the decoded pixels (waiting for them if need be) instead
// of reading the file again; what it logs and returns is what it would have
// without the prefetch. Only PNGs decode on the thread (other formats go
// through SDL_image on the loading thread, as before).
//
//     TexturePrefetch::Begin(path);   // early in the start-up
//     ...
//     auto texture = Texture::Load(path);   // later, on the main thread

#include <string>

namespace Engine::TexturePrefetch {

// Starts reading and decoding `path` (once: a path already begun and not
// yet loaded is left as it is).
void Begin(const std::string& path);
// How many prefetched files are waiting for their Texture::Load.
int Pending();

}  // namespace Engine::TexturePrefetch
