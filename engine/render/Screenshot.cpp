/*
 * Draws by hand first, so the picture is current even if no phase has run.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/Renderer.h"

namespace Engine {

bool Screenshot::Save(const std::string& path) {
    if (!Renderer::IsInitialised()) return false;
    Renderer::DrawFrame();
    return Renderer::SavePng(path);
}

}  // namespace Engine
