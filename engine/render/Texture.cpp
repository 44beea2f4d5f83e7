/*
 * Turns image files, bytes and surfaces into ARGB8888 pixels on the CPU, and makes the SDL texture
 * from them when Native is called with a renderer present. Pixel writes set dirty_, and Apply or
 * the next Native uploads them. Each SDL texture is stamped with the renderer generation it was
 * made under, and a handle from an earlier generation is forgotten, not destroyed. Prefetch
 * threads read files and decode PNGs without touching a renderer; Load collects their results from
 * a map guarded by a mutex.
 */
#include "engine/render/Texture.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/Renderer.h"
#include "engine/render/TexturePrefetch.h"

namespace Engine {
namespace {
// Creating an SDL texture raises both counters, a later update just g_uploads. They are plain
// integers, so Native and Apply belong on one thread.
std::uint64_t g_created = 0;
std::uint64_t g_uploads = 0;

// The pitch is in bytes and may exceed the row's pixels, so rows are stepped as bytes and x as
// 4-byte pixels: with pitch 64, (3, 2) lies at byte 2 * 64 + 3 * 4 = 140. Callers check the range.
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

namespace {
constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const std::uint8_t> bytes) {
    // The size is tested first, so a shorter buffer is not read past its end. The content decides,
    // not the file's extension.
    return bytes.size() >= sizeof PNG_SIGNATURE &&
           std::memcmp(bytes.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) == 0;
}

// A PNG decoded by libpng into an ARGB8888 surface (the format every
// texture keeps); null, with `error` set, when it does not decode.
SDL_Surface* DecodePng(std::span<const std::uint8_t> bytes, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return nullptr;
    }
    // ARGB8888 is B, G, R, A in memory on this little-endian target; the
    // row stride counts components, one byte each here, so it is the pitch.
    image.format = PNG_FORMAT_BGRA;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        // Once the read has begun, libpng holds state that must be freed on an early exit;
        // png_image_finish_read frees it itself, even when it fails.
        png_image_free(&image);
        error = SDL_GetError();
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = image.message;
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

// The image in `bytes`: a PNG through libpng, anything else through
// SDL_image (opened for it). Null, with `error` set, when it does not decode.
SDL_Surface* Decode(std::span<const std::uint8_t> bytes, std::string& error) {
    if (IsPng(bytes)) return DecodePng(bytes, error);
    if (const std::string& failure = Image::Load(); !failure.empty()) {
        error = failure;
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, on failure too. The stream reads the caller's memory
    // in place, which therefore has to last through this call.
    SDL_Surface* s = rw ? Image::IMG_Load_RW(rw, 1) : nullptr;
    if (!s) error = SDL_GetError();
    return s;
}
}  // namespace

// Takes ownership of the surface. Null passes through as null, so Create can hand over SDL's
// result unchecked.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    surface = Adopted(surface);
    if (!surface) return nullptr;
    return std::shared_ptr<Texture>(new Texture(surface));
}

std::shared_ptr<Texture> Texture::Empty() {
    return std::shared_ptr<Texture>(new Texture());
}

// The old picture goes first, so a false return leaves the texture empty, not unchanged. The
// surface passed in becomes the texture's and must not be the one it already holds.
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
    // SDL destroys a renderer's textures along with it, so a handle from an earlier generation is
    // already dead and destroying it again would be an error.
    if (native_ && generation_ == Renderer::Generation()) SDL_DestroyTexture(native_);
    native_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    dirty_ = false;
}

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// A file read, and decoded when it is a PNG (which needs nothing but libpng
// and SDL's surfaces, so it may run on any thread).
struct Fetched {
    std::unique_ptr<SDL_Surface, FreeSurface> surface;
    std::vector<std::uint8_t> bytes;  // read, not a PNG: left to Decode
    std::string error = "the file cannot be read";
};

// Ends in one of three ways: a surface for a PNG, the raw bytes for another format, or neither,
// with the error set. An empty file counts as unreadable.
Fetched ReadFile(const std::string& path) {
    Fetched f;
    std::ifstream in(path, std::ios::binary);
    if (in) f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad() || f.bytes.empty()) {
        f.bytes.clear();
        return f;
    }
    if (IsPng(f.bytes)) {
        f.surface.reset(DecodePng(f.bytes, f.error));
        // Cleared even when decoding failed, so Load reports libpng's error and does not try
        // Decode on the same bytes.
        f.bytes.clear();
    }
    return f;
}

struct Prefetches {
    std::mutex mutex;
    std::map<std::string, std::future<Fetched>> files;
};

Prefetches& P() {
    static Prefetches p;
    return p;
}

// The future leaves the map under the lock but is waited for outside it, so a slow decode does not
// hold up Begin or Pending. Each prefetch serves one Load; the next Load of that path reads the
// file again.
std::optional<Fetched> TakePrefetched(const std::string& path) {
    std::future<Fetched> pending;
    {
        auto& p = P();
        std::lock_guard lock(p.mutex);
        auto it = p.files.find(path);
        if (it == p.files.end()) return std::nullopt;
        pending = std::move(it->second);
        p.files.erase(it);
    }
    return pending.get();
}

}  // namespace

void TexturePrefetch::Begin(const std::string& path) {
    auto& p = P();
    std::lock_guard lock(p.mutex);
    // A path still in the map, running or finished, is not started twice.
    if (p.files.contains(path)) return;
    p.files.emplace(path, std::async(std::launch::async, ReadFile, path));
}

// Finished files count too, until Load takes them.
int TexturePrefetch::Pending() {
    auto& p = P();
    std::lock_guard lock(p.mutex);
    return static_cast<int>(p.files.size());
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    std::optional<Fetched> prefetched = TakePrefetched(path);
    Fetched f = prefetched ? std::move(*prefetched) : ReadFile(path);
    // A PNG arrives decoded; other formats are decoded here, on the caller's thread. With neither
    // surface nor bytes, the error from ReadFile is logged.
    SDL_Surface* s = f.surface ? f.surface.release() : f.bytes.empty() ? nullptr : Decode(f.bytes, f.error);
    if (!s) {
        Log::WarningF("Texture: cannot load {}: {}", path, f.error);
        return nullptr;
    }
    return FromSurface(s);
}

std::shared_ptr<Texture> Texture::FromBytes(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return nullptr;
    std::string error;
    SDL_Surface* s = Decode(bytes, error);
    if (!s) {
        Log::WarningF("Texture: the bytes are not an image: {}", error);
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

// With no live SDL texture yet, the pixels stay until Native has made one from them. Setting it
// back to true does not restore pixels already dropped.
void Texture::SetKeepsPixels(bool keep) {
    keepsPixels_ = keep;
    if (!keep && native_ && generation_ == Renderer::Generation()) DropPixels();
}

// Unlike Release, this leaves the size and the SDL texture in place. Afterwards GetPixel gives
// transparent black, and SetPixel and Fill do nothing.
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
    // Cleared even when nothing was uploaded: without a live SDL texture, Native will create one
    // from the current pixels, edits included.
    dirty_ = false;
}

// Forgets a dead handle, then creates or updates as needed. Null means no renderer, no pixels to
// build from, or a failed creation. The pointer should be fetched again for each use, since a new
// renderer or Release makes it invalid.
SDL_Texture* Texture::Native() {
    SDL_Renderer* r = Renderer::Native();
    if (!r) return nullptr;
    if (native_ && generation_ != Renderer::Generation()) native_ = nullptr;  // died with its renderer
    if (!native_) {
        if (!surface_) return nullptr;  // dropped: its owner makes it again
        native_ = SDL_CreateTextureFromSurface(r, surface_);
        if (!native_) return nullptr;
        SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
        if (smooth_) SDL_SetTextureScaleMode(native_, SDL_ScaleModeLinear);
        generation_ = Renderer::Generation();
        dirty_ = false;
        ++g_created;
        ++g_uploads;
        // Dropped only after creation has succeeded, so a failed attempt can be repeated on the
        // next call.
        if (!keepsPixels_) DropPixels();
    } else if (dirty_) {
        Apply();
    }
    return native_;
}

std::uint64_t Texture::CreatedCount() {
    return g_created;
}

// Rises with creations and updates alike, so an unchanged value means no texture was uploaded
// through this class in between.
std::uint64_t Texture::UploadStamp() {
    return g_uploads;
}

}  // namespace Engine
