/*
 * Keeps off-screen SDL targets and a process-wide pool that recycles them by exact descriptor. The
 * SDL texture is created lazily, and a renderer generation number tells whether it still exists.
 * The pool also records which target is active, so that operations needing another target can
 * switch and then switch back. A temporary moves from the pool to its handle and returns on
 * release, when the oldest idle targets may be freed.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SolidTarget.h"

namespace Engine {
namespace {

// bytes is the sum of Bytes() over idle only, so each move into or out of idle must adjust it. The
// starting capacity of 33554432 bytes holds 16 idle targets of 540x960, at 2073600 bytes each.
struct Pool {
    std::vector<std::unique_ptr<RenderTexture>> idle;  // oldest first
    std::size_t bytes = 0;
    std::size_t capacity = 32u << 20;
    std::size_t inUse = 0;
    RenderTexture* active = nullptr;
};

// Never destroyed: targets may be released during static destruction.
Pool& P() {
    static auto* p = new Pool();
    return *p;
}

void Trim(Pool& p) {
    // A target larger than the whole capacity empties the pool, itself included, since eviction
    // goes on until the sum fits.
    while (p.bytes > p.capacity && !p.idle.empty()) {
        p.bytes -= p.idle.front()->Bytes();
        p.idle.erase(p.idle.begin());
    }
}

}  // namespace

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor) : descriptor_(descriptor) {
    descriptor_.width = std::max(1, descriptor_.width);
    descriptor_.height = std::max(1, descriptor_.height);
}

RenderTexture::~RenderTexture() {
    // Deactivated first, so that the pool's active pointer never outlives the target.
    if (P().active == this) SetActive(nullptr);
    // A texture of an earlier renderer died with it.
    if (native_ && generation_ == Renderer::Generation() && Renderer::Native()) SDL_DestroyTexture(native_);
}

SDL_Texture* RenderTexture::Native() {
    SDL_Renderer* r = Renderer::Native();
    if (!r) return nullptr;
    // The old pointer is dropped without destroying it: SDL freed that texture together with its
    // renderer.
    if (native_ && generation_ != Renderer::Generation()) native_ = nullptr;
    if (native_) return native_;
    native_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width(), Height());
    if (!native_) {
        Log::ErrorF("RenderTexture: no {}x{} target: {}", Width(), Height(), SDL_GetError());
        return nullptr;
    }
    generation_ = Renderer::Generation();
    SDL_SetTextureBlendMode(native_, SDL_BLENDMODE_BLEND);
    // A new target's pixels are undefined until cleared. The previous target is put back, so
    // calling this in the middle of a pass does not redirect drawing; the draw colour does stay
    // transparent black.
    SDL_Texture* before = SDL_GetRenderTarget(r);
    SDL_SetRenderTarget(r, native_);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, before);
    return native_;
}

void RenderTexture::SetActive(RenderTexture* target) {
    auto& p = P();
    SDL_Renderer* r = Renderer::Native();
    p.active = target;
    if (!r) return;
    SDL_SetRenderTarget(r, target ? target->Native() : nullptr);
    // A clip set for the previous target must not cut the new one. Callers that switch and switch
    // back, such as Blit, therefore also lose their clip.
    SDL_RenderSetClipRect(r, nullptr);
}

RenderTexture* RenderTexture::Active() {
    return P().active;
}

void RenderTexture::Blit(RenderTexture& source, RenderTexture* destination) {
    SDL_Renderer* r = Renderer::Native();
    SDL_Texture* src = source.Native();
    if (!r || !src) return;
    RenderTexture* before = Active();
    SetActive(destination);
    // Blend mode and modulation belong to the SDL texture and persist, so they are set for an
    // exact copy; the blend mode is put back afterwards.
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_SetTextureAlphaMod(src, 255);
    SDL_SetTextureColorMod(src, 255, 255, 255);
    SDL_RenderCopy(r, src, nullptr, nullptr);
    SolidTarget::Drawn();
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_BLEND);
    SetActive(before);
}

Color32 RenderTexture::ReadPixel(int x, int y) {
    Color32 c{0, 0, 0, 0};
    SDL_Renderer* r = Renderer::Native();
    if (!r || !Native() || x < 0 || y < 0 || x >= Width() || y >= Height()) return c;
    RenderTexture* before = Active();
    SetActive(this);
    SDL_Rect rect{x, y, 1, 1};
    SDL_RenderReadPixels(r, &rect, SDL_PIXELFORMAT_RGBA32, &c, 4);
    SetActive(before);
    return c;
}

TemporaryRenderTexture RenderTexture::GetTemporary(const RenderTextureDescriptor& descriptor) {
    auto& p = P();
    ++p.inUse;
    RenderTextureDescriptor wanted = descriptor;
    // Clamped as the constructor does, or a request for width 0 would never match the pooled
    // target of width 1 it produced.
    wanted.width = std::max(1, wanted.width);
    wanted.height = std::max(1, wanted.height);
    auto it = std::find_if(p.idle.begin(), p.idle.end(), [&](const std::unique_ptr<RenderTexture>& t) {
        return t->Descriptor() == wanted;
    });
    if (it != p.idle.end()) {
        // A reused target still holds the pixels of its last use; only a newly made SDL texture
        // starts cleared.
        std::unique_ptr<RenderTexture> t = std::move(*it);
        p.idle.erase(it);
        p.bytes -= t->Bytes();
        return TemporaryRenderTexture(std::move(t));
    }
    return TemporaryRenderTexture(std::make_unique<RenderTexture>(wanted));
}

void RenderTexture::ReleaseTemporary(std::unique_ptr<RenderTexture> target) {
    auto& p = P();
    if (!target) return;
    --p.inUse;
    // An idle target must not stay the active one, as trimming may free it at once.
    if (p.active == target.get()) SetActive(nullptr);
    p.bytes += target->Bytes();
    p.idle.push_back(std::move(target));
    Trim(p);
}

std::size_t RenderTexture::TemporariesInUse() {
    return P().inUse;
}
std::size_t RenderTexture::PooledCount() {
    return P().idle.size();
}
std::size_t RenderTexture::PooledBytes() {
    return P().bytes;
}
std::size_t RenderTexture::PoolCapacityBytes() {
    return P().capacity;
}
void RenderTexture::SetPoolCapacityBytes(std::size_t bytes) {
    P().capacity = bytes;
    Trim(P());
}
void RenderTexture::ClearPool() {
    P().idle.clear();
    P().bytes = 0;
}

void TemporaryRenderTexture::Release() {
    // Moving leaves texture_ null, so a second Release, or the destructor after one, does nothing.
    if (texture_) RenderTexture::ReleaseTemporary(std::move(texture_));
    texture_.reset();
}

}  // namespace Engine
