/*
 * Owns the SDL window, renderer and headless surface in one shared state, and drives frames from
 * Runtime phases. Init creates the target and subscribes to input, rendering, resizing and
 * shutdown; Shutdown undoes this and can be followed by another Init. In the Render phase,
 * subscribers first add to a fingerprint, and the frame is drawn and presented only if that
 * differs from the last one or is volatile. Creating or destroying the renderer raises the
 * generation, by which textures notice that their SDL copies are gone.
 */
#include "engine/render/Renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SolidTarget.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowEvents.h"
#include "engine/system/Screen.h"

namespace Engine {
namespace {

struct State {
    bool initialised = false;
    bool headless = true;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;
    // A window draws the canvas in the largest rectangle of the shape it was
    // made with, centred: the rest of the window is the clear colour.
    int shapeWidth = 540, shapeHeight = 960;
    // The canvas's top-left corner in the window's output; it stays 0 when headless.
    int originX = 0, originY = 0;
    std::uint64_t generation = 0;
    bool videoStarted = false;
    Color clear = Color::Black();
    Event<> scene;
    Event<> draw;
    Event<FrameFingerprint&> prepare;
    std::uint64_t drawn = 0;
    std::uint64_t invalidations = 0;
    std::uint64_t lastFingerprint = 0;
    bool haveLast = false;  // false until a frame was drawn from the Render phase
    std::vector<Subscription> subs;
};

State& S() {
    static State s;
    return s;
}

// The canvas's rectangle in a window of the renderer's output size: as large
// as the window allows with the shape the window was made with.
void FitToWindow() {
    auto& s = S();
    // A headless surface is made at exactly the canvas size, so there is nothing to fit.
    if (!s.renderer || s.headless) return;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
    SDL_Rect fit{0, 0, outW, outH};
    if (outW > 0 && outH > 0 && s.shapeWidth > 0 && s.shapeHeight > 0) {
        // Compared in whole numbers: outW / outH against shapeW / shapeH.
        const auto wide = static_cast<long long>(outW) * s.shapeHeight;
        // Cross-multiplying avoids rounding, and long long avoids overflow. For a 540x960 shape in
        // a 1000x960 output, wide is 960000 and tall is 518400, so the width becomes 518400 / 960
        // = 540 and x becomes 230.
        const auto tall = static_cast<long long>(outH) * s.shapeWidth;
        if (wide > tall) {
            fit.w = std::max(1, static_cast<int>(tall / s.shapeHeight));
            fit.x = (outW - fit.w) / 2;
        } else if (tall > wide) {
            fit.h = std::max(1, static_cast<int>(wide / s.shapeWidth));
            fit.y = (outH - fit.h) / 2;
        }
    }
    // The viewport shifts drawing by the origin, so draw code can treat the canvas's corner as (0,
    // 0).
    SDL_RenderSetViewport(s.renderer, &fit);
    s.originX = fit.x;
    s.originY = fit.y;
    s.width = fit.w;
    s.height = fit.h;
}

}  // namespace

void Renderer::CreateTarget(int width, int height) {
    auto& s = S();
    SolidTarget::Drawn();
    // The software renderer draws into the surface, so it has to go before the surface does.
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.surface) SDL_FreeSurface(s.surface);
    s.renderer = nullptr;
    s.surface = nullptr;
    // Raised even if creation fails below, because the old renderer's textures are already gone.
    ++s.generation;
    s.width = width;
    s.height = height;
    if (s.headless) {
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s.surface) s.renderer = SDL_CreateSoftwareRenderer(s.surface);
    } else {
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
        // A machine without usable acceleration still gets a window, drawn in software.
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        s.originX = s.originY = 0;
        FitToWindow();
    }
    // SDL's default for fills is no blending, which would make translucent rectangles overwrite
    // what lies beneath.
    if (s.renderer) SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    // In a window FitToWindow has replaced the requested size with the canvas size, and that is
    // what Screen receives.
    if (s.renderer) Screen::SetSize(s.width, s.height);
}

bool Renderer::Init(const RendererOptions& options) {
    if (S().initialised) Shutdown();
    auto& s = S();
    s.headless = options.headless;
    // Only events are started here; video waits for a windowed Init, so headless runs need no
    // display.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::ErrorF("Renderer: SDL could not start: {}", SDL_GetError());
        return false;
    }
    if (!TTF_WasInit()) TTF_Init();
    if (!s.headless && !s.videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::ErrorF("Renderer: no video: {}", SDL_GetError());
            return false;
        }
        s.videoStarted = true;
    }
    // Set before CreateTarget, since fitting the canvas reads the shape.
    s.shapeWidth = options.width;
    s.shapeHeight = options.height;
    s.originX = s.originY = 0;
    if (!s.headless) {
        s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!s.window) {
            Log::ErrorF("Renderer: no window: {}", SDL_GetError());
            return false;
        }
        // Below half its size a phone-shaped canvas is no longer readable.
        SDL_SetWindowMinimumSize(s.window, std::max(1, options.width / 2), std::max(1, options.height / 2));
        if (!options.iconPath.empty()) {
            // SDL keeps its own copy of the icon's pixels.
            auto icon = Texture::Load(options.iconPath);
            if (icon && icon->Surface())
                SDL_SetWindowIcon(s.window, icon->Surface());
            else
                Log::WarningF("Renderer: the window icon {} cannot be read", options.iconPath);
        }
    }
    CreateTarget(options.width, options.height);
    // The error is logged before Shutdown, whose SDL calls could replace the message. Shutdown
    // then frees the window made above.
    if (!s.renderer) {
        Log::ErrorF("Renderer: no renderer: {}", SDL_GetError());
        Shutdown();
        return false;
    }
    s.initialised = true;
    s.subs.push_back(Runtime::OnPhase(Phase::Input).Add([] { WindowEvents::Pump(); }));
    // A fingerprint left from an earlier Init must not suppress the first frame of the new target.
    s.haveLast = false;
    s.subs.push_back(Runtime::OnPhase(Phase::Render).Add([] { RenderPhase(); }));
    // The event's w and h are not used: the canvas is fitted again from the renderer's real output
    // size, which can differ from the window size on high-density displays.
    s.subs.push_back(WindowEvents::OnResize().Add([](int w, int h) {
        auto& st = S();
        if (st.headless) return;
        // Without a window manager nothing holds the window to its minimum.
        int minW = 0, minH = 0, winW = 0, winH = 0;
        SDL_GetWindowMinimumSize(st.window, &minW, &minH);
        SDL_GetWindowSize(st.window, &winW, &winH);
        if (winW < minW || winH < minH) SDL_SetWindowSize(st.window, std::max(winW, minW), std::max(winH, minH));
        FitToWindow();
        Screen::SetSize(st.width, st.height);
        (void)w;
        (void)h;
    }));
    s.subs.push_back(Runtime::OnShutdown().Add([] { Renderer::Shutdown(); }));
    return true;
}

void Renderer::Shutdown() {
    auto& s = S();
    SolidTarget::Reset();
    // The list is moved out so that the shared state is already empty while the subscriptions are
    // destroyed; Shutdown can itself be running from one of them.
    auto subs = std::move(s.subs);
    s.subs.clear();
    subs.clear();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.surface) SDL_FreeSurface(s.surface);
    if (s.window) SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.surface = nullptr;
    s.window = nullptr;
    // Textures that outlive this call compare generations and so do not destroy SDL objects that
    // died with the renderer.
    ++s.generation;
    // The video subsystem stays up once started: quitting it unloads the
    // X11 libraries SDL opened, whose allocations would then read as leaks
    // of an unknown module, and a later window starts faster.
    s.initialised = false;
}

bool Renderer::IsInitialised() {
    return S().initialised;
}
bool Renderer::IsHeadless() {
    return S().headless;
}
SDL_Renderer* Renderer::Native() {
    return S().renderer;
}
SDL_Window* Renderer::Window() {
    return S().window;
}
int Renderer::Width() {
    return S().width;
}
int Renderer::Height() {
    return S().height;
}
int Renderer::OriginX() {
    return S().originX;
}
int Renderer::OriginY() {
    return S().originY;
}
std::uint64_t Renderer::Generation() {
    return S().generation;
}
void Renderer::SetClearColor(Color color) {
    S().clear = color;
}
Event<>& Renderer::OnDrawScene() {
    return S().scene;
}
Event<>& Renderer::OnDraw() {
    return S().draw;
}
Event<FrameFingerprint&>& Renderer::OnPrepareFrame() {
    return S().prepare;
}
void Renderer::Invalidate() {
    ++S().invalidations;
}
std::uint64_t Renderer::DrawnFrames() {
    return S().drawn;
}

void Renderer::RenderPhase() {
    auto& s = S();
    if (!s.renderer) return;
    FrameFingerprint f;
    // These values decide the picture outside the passes: a changed size, clear colour or
    // invalidation count alone is enough to redraw.
    f.Add(s.generation);
    f.Add(static_cast<std::uint64_t>(s.width));
    f.Add(static_cast<std::uint64_t>(s.height));
    f.AddColor(s.clear);
    f.Add(s.invalidations);
    s.prepare.Invoke(f);
    // After the passes: preparing may have made textures.
    f.Add(Texture::UploadStamp());
    // With three draw and scene subscribers but only two preparing, one pass has not declared its
    // content, so an equal fingerprint would prove nothing and the frame is drawn.
    if (s.draw.Count() + s.scene.Count() > s.prepare.Count()) f.MarkVolatile();
    if (!f.Volatile() && s.haveLast && f.Value() == s.lastFingerprint) return;
    DrawFrame();
    if (!s.headless) SDL_RenderPresent(s.renderer);
    // Stored only here, so a frame drawn by hand through DrawFrame does not affect whether the
    // next Render phase draws.
    s.lastFingerprint = f.Value();
    s.haveLast = true;
}

void Renderer::Resize(int width, int height) {
    auto& s = S();
    if (!s.initialised || width <= 0 || height <= 0) return;
    if (s.headless) {
        // Headless resizing replaces the renderer too, so SDL textures of the old one are lost; a
        // window keeps its renderer.
        CreateTarget(width, height);
    } else {
        SDL_SetWindowSize(s.window, width, height);
        FitToWindow();
        Screen::SetSize(s.width, s.height);
    }
    // Listeners get the canvas size, not the requested one: asking for 1000x960 with a 540x960
    // shape reports 540x960 if the window takes that size.
    WindowEvents::OnResize().Invoke(s.width, s.height);
}

void Renderer::DrawFrame() {
    auto& s = S();
    if (!s.renderer) return;
    ++s.drawn;
    // A target left active by other code would otherwise receive the clear. SDL_RenderClear
    // ignores the viewport, so the bars around the canvas are cleared as well.
    RenderTexture::SetActive(nullptr);
    auto c = Color32::From(s.clear);
    SDL_SetRenderDrawColor(s.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(s.renderer);
    SolidTarget::Cleared(s.renderer);
    s.scene.Invoke();
    // A scene subscriber may have left its own target or clip set; the draw pass must start on the
    // screen, unclipped.
    RenderTexture::SetActive(nullptr);
    s.draw.Invoke();
    SDL_RenderSetClipRect(s.renderer, nullptr);
}

std::vector<Color32> Renderer::ReadPixels() {
    auto& s = S();
    std::vector<Color32> out;
    if (!s.renderer) return out;
    // Widened before multiplying so that the pixel count is not computed in int.
    out.resize(static_cast<std::size_t>(s.width) * s.height);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), s.width * 4) != 0) {
        Log::ErrorF("Renderer: reading pixels failed: {}", SDL_GetError());
        // An empty result is the failure signal that SavePng tests, so half-read pixels are not
        // passed on.
        out.clear();
    }
    return out;
}

Color32 Renderer::ReadPixel(int x, int y) {
    auto& s = S();
    Color32 c{0, 0, 0, 0};
    // Out-of-range coordinates give transparent black, the same as having no renderer.
    if (!s.renderer || x < 0 || y < 0 || x >= s.width || y >= s.height) return c;
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_RenderReadPixels(s.renderer, &r, SDL_PIXELFORMAT_RGBA32, &c, 4);
    return c;
}

bool Renderer::SavePng(const std::string& path) {
    auto pixels = ReadPixels();
    if (pixels.empty()) return false;
    auto& s = S();
    // The surface borrows the vector's memory instead of copying it, so pixels must stay alive and
    // unresized until the surface is freed.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), s.width, s.height, 32, s.width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!surf) return false;
    const std::string& failure = Image::Load();
    // A non-empty failure text means the image library did not load, and the short circuit then
    // keeps its function from being called.
    bool ok = failure.empty() && Image::IMG_SavePNG(surf, path.c_str()) == 0;
    if (!ok)
        Log::ErrorF("Renderer: could not write {}: {}", path, failure.empty() ? SDL_GetError() : failure.c_str());
    SDL_FreeSurface(surf);
    return ok;
}

}  // namespace Engine
