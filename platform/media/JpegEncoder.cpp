/*
 * Turns a texture into JPEG bytes in memory. Encode first blends the pixels over white into a
 * 24-bit SDL surface, then lets SDL2_image write that surface to a ByteSink stream, which appends
 * to the vector that Encode returns.
 */
#include "platform/media/JpegEncoder.h"

#include <SDL.h>

#include "engine/render/ImageLibrary.h"

namespace Platform {

namespace {

// A write-only SDL stream into a growing byte list.
struct ByteSink {
    static SDL_RWops* Open(std::vector<std::uint8_t>& bytes) {
        SDL_RWops* rw = SDL_AllocRW();
        if (!rw) return nullptr;
        rw->type = SDL_RWOPS_UNKNOWN;
        // The stream keeps only the address of the vector, so the vector must outlive it.
        rw->hidden.unknown.data1 = &bytes;
        rw->size = [](SDL_RWops* ctx) -> Sint64 { return static_cast<Sint64>(Bytes(ctx).size()); };
        // There is no stream position: a seek moves nothing and writes always append.
        rw->seek = [](SDL_RWops* ctx, Sint64, int whence) -> Sint64 {
            return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? static_cast<Sint64>(Bytes(ctx).size())
                                                                  : 0;
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
            const auto* p = static_cast<const std::uint8_t*>(data);
            Bytes(ctx).insert(Bytes(ctx).end(), p, p + size * count);
            return count;
        };
        // Only the stream is freed here; the bytes stay with the caller.
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        return rw;
    }
    static std::vector<std::uint8_t>& Bytes(SDL_RWops* ctx) {
        return *static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
    }
};

}  // namespace

std::vector<std::uint8_t> JpegEncoder::Encode(const Engine::Texture& picture, int quality) {
    std::vector<std::uint8_t> bytes;
    if (!picture.HasPixels() || picture.Width() <= 0 || picture.Height() <= 0) return bytes;
    SDL_Surface* flat =
        SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 24, SDL_PIXELFORMAT_RGB24);
    if (!flat) return bytes;
    SDL_LockSurface(flat);
    for (int y = 0; y < picture.Height(); ++y) {
        // Rows are stepped by pitch because SDL may pad them beyond width * 3 bytes.
        auto* row = static_cast<std::uint8_t*>(flat->pixels) + static_cast<std::ptrdiff_t>(y) * flat->pitch;
        for (int x = 0; x < picture.Width(); ++x) {
            const auto c = picture.GetPixel(x, y);
            auto over = [&c](std::uint8_t channel) {
                // The 127 rounds to the nearest value. Black at alpha 128 gives (0 + 255 * 127 +
                // 127) / 255 = 127, and at alpha 255 a channel comes out unchanged.
                return static_cast<std::uint8_t>((channel * c.a + 255 * (255 - c.a) + 127) / 255);
            };
            row[x * 3 + 0] = over(c.r);
            row[x * 3 + 1] = over(c.g);
            row[x * 3 + 2] = over(c.b);
        }
    }
    SDL_UnlockSurface(flat);
    // The library must be loaded before its function is called; if that fails, the null sink makes
    // ok false.
    SDL_RWops* sink = Engine::Image::Load().empty() ? ByteSink::Open(bytes) : nullptr;
    // The argument 1 has SDL2_image close the stream, so it is not closed here.
    const bool ok = sink && Engine::Image::IMG_SaveJPG_RW(flat, sink, 1, quality) == 0;
    SDL_FreeSurface(flat);
    // A failed encode may have written some bytes already; they are dropped so that empty means
    // failure.
    if (!ok) bytes.clear();
    return bytes;
}

}  // namespace Platform
