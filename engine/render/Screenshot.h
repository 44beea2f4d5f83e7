#pragma once
// Engine::Screenshot renders the current frame (the full draw pass, without
// presenting) and writes it to a PNG file: `quorvel --screenshot FILE.png`
// and visual tests use it.

#include <string>

namespace Engine {

class Screenshot {
public:
    // False when no renderer runs or the file cannot be written.
    static bool Save(const std::string& path);
};

}  // namespace Engine
