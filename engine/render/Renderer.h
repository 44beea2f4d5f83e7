#pragma once
// Engine::Renderer owns SDL and the render target of the whole app: an SDL2
// window with its renderer, or (headless) SDL's software renderer drawing on
// an SDL_Surface, which needs no video driver. Both take the same draw pass.
//
// Each frame, in the Runtime's Input phase the window's events are pumped
// (WindowEvents), and in the Render phase the target is cleared, OnDrawScene()
// runs (cameras draw there), then OnDraw() (the UI canvases draw there) and a
// window is presented.
//
// Unchanged frames draw nothing: before drawing, OnPrepareFrame() runs and
// every retained pass (canvases, cameras) brings its content up to date and
// adds what decides its pixels to the frame's fingerprint (see
// FrameFingerprint). When the fingerprint equals the last drawn frame's, the
// frame is not drawn and the window is not presented: the window keeps its
// last image, the headless surface its pixels. A frame draws anyway when a
// pass marks it volatile, when OnDraw()/OnDrawScene() have more subscribers
// than OnPrepareFrame() (a pass that does not say what it draws), after the
// target changed, a texture's pixels were uploaded, the clear colour changed,
// or Invalidate() was called (the window was exposed). DrawFrame() called by
// hand always draws.
//
//     Engine::Renderer::Init({.headless = true, .width = 540, .height = 960});
//     ... build a canvas, run frames ...
//     Engine::Screenshot::Save("frame.png");
//
// Coordinates: the draw pass works in screen pixels with y growing upward
// from the bottom edge, as the UI does; Painter flips to SDL's y-down.
// Trap: SDL objects (textures) die with the renderer. Engine::Texture keeps
// its pixels on the CPU and re-creates its SDL texture for a new renderer,
// so assets may outlive a Shutdown/Init pair; text textures keep no CPU copy
// and are rendered again by the text texture cache instead.

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/FrameFingerprint.h"
#include "engine/render/Mesh.h"

namespace Engine {

struct RendererOptions {
    bool headless = true;
    int width = 540;
    int height = 960;
    std::string title = "Quorvel";
    // A picture file for the window's icon (none: the desktop's default).
    std::string iconPath = {};
};

class Renderer {
public:
    // Starts SDL and the target; a second Init replaces the first. Returns
    // false (and logs the SDL error) when the window cannot be made.
    static bool Init(const RendererOptions& options);
    static void Shutdown();
    static bool IsInitialised();
    static bool IsHeadless();

    static SDL_Renderer* Native();
    static SDL_Window* Window();
    // The canvas's size in pixels. In a window it keeps the shape the window
    // was made with (RendererOptions' width and height), centred in it, and
    // OriginX/OriginY are its top-left corner in window pixels (0 headless).
    static int Width();
    static int Height();
    static int OriginX();
    static int OriginY();
    // Changes the target size (headless: a new surface; window: the window).
    static void Resize(int width, int height);
    // Bumped on each Init, so textures know when their SDL copy is gone.
    static std::uint64_t Generation();

    static void SetClearColor(Color color);
    // The scene pass (the cameras), run after the clear and before the draw
    // pass, in subscription order.
    static Event<>& OnDrawScene();
    // The draw pass (the UI canvases), run after the scene pass.
    static Event<>& OnDraw();
    // Runs before each frame of the Render phase decides whether to draw:
    // a retained pass brings what it draws up to date and adds it to the
    // fingerprint (one subscriber per OnDraw()/OnDrawScene() subscriber).
    static Event<FrameFingerprint&>& OnPrepareFrame();
    // Clears the target and runs the draw pass (no present).
    static void DrawFrame();
    // The next frame draws even when nothing changed (the window's picture
    // was lost: exposed, resized, its render targets reset).
    static void Invalidate();
    // Times the target was drawn (DrawFrame, from the Render phase or by hand).
    static std::uint64_t DrawnFrames();

    // The current target's pixels, rows from the top, as RGBA.
    static std::vector<Color32> ReadPixels();
    // One pixel; (0, 0) is the top-left corner, as in an image file.
    static Color32 ReadPixel(int x, int y);
    // Writes the current target's pixels to a PNG file.
    static bool SavePng(const std::string& path);

private:
    static void CreateTarget(int width, int height);
    // The Render phase: prepare, then draw and present when the frame changed.
    static void RenderPhase();
};

}  // namespace Engine
