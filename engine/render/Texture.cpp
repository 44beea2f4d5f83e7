#include "engine/render/Texture.h"

#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace Engine {
namespace {
std::uint64_t g_created = 0;
std::uint64_t g_uploads = 0;

Uint32* PixelAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + x;
}
}  // namespace

namespace {
// `surface` as every texture keeps it (ARGB8888, blending); null, and the
// surface freed, when it cannot be converted.
SDL_Surface* Adopted(SDL_Surface* surface) {
    if (!surface) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!conv) return nullptr;
        surface = conv;
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return surface;
}
}  // namespace

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    surface = Adopted(surface);
    if (!surface) return nullptr;
    return std::shared_ptr<Texture>(new Texture(surface));
}

std::shared_ptr<Texture> Texture::Empty() {
    return std::shared_ptr<Texture>(new Texture());
}

bool Texture::Replace(SDL_Surface* surface) {
    Release();
    surface = Adopted(surface);
    if (!surface) return false;
    surface_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    return true;
}

void Texture::Release() {
    if (native_ && generation_ == Renderer::Generation()) SDL_DestroyTexture(native_);
    native_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    dirty_ = false;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::WarningF("Texture: cannot load {}: {}", path, IMG_GetError());
        return nullptr;
    }
    return FromSurface(s);
}

std::shared_ptr<Texture> Texture::FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Log::WarningF("Texture: the bytes are not an image: {}", IMG_GetError());
        return nullptr;
    }
    return FromSurface(s);
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color32 fill) {
    if (width <= 0 || height <= 0) return nullptr;
    auto t = FromSurface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (t) t->Fill(fill);
    return t;
}

Texture::~Texture() {
    if (native_ && generation_ == Renderer::Generation()) SDL_DestroyTexture(native_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Texture::SetKeepsPixels(bool keep) {
    keepsPixels_ = keep;
    if (!keep && native_ && generation_ == Renderer::Generation()) DropPixels();
}

void Texture::DropPixels() {
    if (!surface_) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    dirty_ = false;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return {0, 0, 0, 0};
    Color32 c;
    SDL_GetRGBA(*PixelAt(surface_, x, y), surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (!surface_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return;
    *PixelAt(surface_, x, y) = SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a);
    dirty_ = true;
}

void Texture::Fill(Color32 c) {
    if (!surface_) return;
    SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, c.a));
    dirty_ = true;
}

void Texture::Apply() {
    if (surface_ && native_ && generation_ == Renderer::Generation() && dirty_) {
        SDL_UpdateTexture(native_, nullptr, surface_->pixels, surface_->pitch);
        ++g_uploads;
    }
    dirty_ = false;
}

SDL_Texture* Texture::Native() {
    SDL_Renderer* r = Renderer::Native();
    if (!r) return nullptr;
    if (native_ && generation_ != Renderer::Generation()) native_ = nullptr;  // died with its renderer
    if (!native_) {
        if (!surface_) return nullptr;  // dropped: its owner makes it again
        native_ = SDL_CreateTextureFromSurface(r, surface_);
        if (!native_) return nullptr;
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
        generation_ = Renderer::Generation();
        dirty_ = false;
        ++g_created;
        ++g_uploads;
        if (!keepsPixels_) DropPixels();
    } else if (dirty_) {
        Apply();
    }
    return native_;
}

std::uint64_t Texture::CreatedCount() {
    return g_created;
}

std::uint64_t Texture::UploadStamp() {
    return g_uploads;
}

}  // namespace Engine
