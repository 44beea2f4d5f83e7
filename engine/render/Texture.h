#pragma once
// Engine::Texture: an image the draw pass can use. The pixels live on the
// CPU (an ARGB8888 SDL_Surface); the SDL texture is made from them on first
// use with the current renderer and re-made after the renderer changes.
// Pixels written at run time (SetPixel / Fill) reach the screen after
// Apply(), which updates the SDL texture in place (no re-creation).
//
// A texture whose pixels can be made again from their source (text, which
// the text texture cache renders again) can drop its CPU copy once its SDL
// texture exists (SetKeepsPixels(false)): it then holds one copy of its
// pixels. Such a texture has no pixels to read or write, and after the
// renderer changes Native() is null until its owner makes it again.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/render/Mesh.h"

namespace Engine {

class Texture {
public:
    // Takes ownership of `surface` (converted to ARGB8888 when needed).
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    static std::shared_ptr<Texture> Load(const std::string& path);  // PNG and what SDL2_image reads
    static std::shared_ptr<Texture> FromBytes(std::span<const std::uint8_t> bytes);  // e.g. a download
    static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = {0, 0, 0, 0});

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Bytes of one copy of the pixels (what the texture keeps resident once
    // it has dropped its CPU copy).
    std::size_t PixelBytes() const { return static_cast<std::size_t>(width_) * height_ * 4; }
    // Whether the CPU copy is kept after the SDL texture is made (default).
    void SetKeepsPixels(bool keep);
    bool HasPixels() const { return surface_ != nullptr; }
    // Whether the texture is filtered when drawn at another size than its
    // own (off: nearest texels, which keeps a stretched slice's edges
    // sharp). Text sets it: nearest sampling drops and doubles whole
    // columns of glyphs. Takes effect when the SDL texture is made.
    void SetSmoothScaling(bool smooth) { smooth_ = smooth; }
    Color32 GetPixel(int x, int y) const;  // (0, 0) top-left
    void SetPixel(int x, int y, Color32 c);
    void Fill(Color32 c);
    void Apply();  // uploads written pixels

    // An empty texture (0 x 0) for Replace to fill later.
    static std::shared_ptr<Texture> Empty();
    // Takes `surface`'s pixels in place of this texture's (owning it, as
    // FromSurface): a cache that hands out many short-lived textures reuses
    // its retired ones this way instead of making new objects. False, and
    // the texture empty, when there is no surface or it cannot be converted.
    bool Replace(SDL_Surface* surface);
    // Frees the pixels and the SDL texture; the object stays, empty (0 x 0).
    void Release();

    // The SDL texture for the current renderer (null without one).
    SDL_Texture* Native();
    SDL_Surface* Surface() const { return surface_; }  // null once dropped

    // SDL textures made so far (all textures, all renderers).
    static std::uint64_t CreatedCount();
    // Bumped whenever pixels reach an SDL texture (made, or updated by
    // Apply): a frame drawn before may show other pixels now.
    static std::uint64_t UploadStamp();

private:
    explicit Texture(SDL_Surface* surface) : surface_(surface), width_(surface->w), height_(surface->h) {}
    Texture() : surface_(nullptr), width_(0), height_(0) {}
    void DropPixels();
    SDL_Surface* surface_;
    int width_, height_;
    bool keepsPixels_ = true;
    bool smooth_ = false;
    SDL_Texture* native_ = nullptr;
    std::uint64_t generation_ = 0;
    bool dirty_ = false;
};

}  // namespace Engine
