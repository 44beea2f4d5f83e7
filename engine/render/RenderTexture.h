#pragma once
// Engine::RenderTexture: an off-screen picture the renderer can draw into
// (an SDL texture made with SDL_TEXTUREACCESS_TARGET), e.g. what a camera
// draws instead of the screen. It keeps no CPU copy: its SDL texture is made
// on first use with the current renderer and made again, empty, after the
// renderer changes (a headless resize makes a new renderer), so whoever
// draws into it draws again each frame.
//
// Temporary targets come from a pool: GetTemporary hands out a target of
// the size and format asked for, reusing a released one that matches, and
// the handle gives it back when it is released or destroyed. The pool keeps
// released targets up to a bound in bytes and frees the oldest past it.
//
//     TemporaryRenderTexture rt = RenderTexture::GetTemporary({.width = w, .height = h});
//     RenderTexture::Blit(*rt, nullptr);   // copy it to the screen
//     rt.Release();                        // or let the handle go
//
// Trap: SDL's 2D renderer has no depth buffers, no high-dynamic-range colour
// and no multisampling: those fields of the descriptor are kept (a pooled
// target matches only its own descriptor) but every target is 8-bit ARGB.

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/render/Mesh.h"

namespace Engine {

enum class RenderTextureFormat { Default, DefaultHDR };

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    int depthBits = 0;
    RenderTextureFormat format = RenderTextureFormat::Default;
    int msaaSamples = 1;
    bool operator==(const RenderTextureDescriptor&) const = default;
};

class TemporaryRenderTexture;

class RenderTexture {
public:
    explicit RenderTexture(const RenderTextureDescriptor& descriptor);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    const RenderTextureDescriptor& Descriptor() const { return descriptor_; }
    int Width() const { return descriptor_.width; }
    int Height() const { return descriptor_.height; }
    std::size_t Bytes() const { return static_cast<std::size_t>(Width()) * Height() * 4; }
    // The SDL texture for the current renderer (null without one); made
    // cleared to transparent black.
    SDL_Texture* Native();

    // Makes this target (null: the screen) the one the renderer draws on.
    static void SetActive(RenderTexture* target);
    static RenderTexture* Active();
    // Copies `source` over all of `destination` (null: the screen), without
    // blending.
    static void Blit(RenderTexture& source, RenderTexture* destination);
    // One pixel of the target; (0, 0) is the top-left corner.
    Color32 ReadPixel(int x, int y);

    // ---- the pool of temporary targets
    static TemporaryRenderTexture GetTemporary(const RenderTextureDescriptor& descriptor);
    // Handed out and not yet given back.
    static std::size_t TemporariesInUse();
    // Released targets kept for reuse, and their bytes.
    static std::size_t PooledCount();
    static std::size_t PooledBytes();
    static std::size_t PoolCapacityBytes();
    static void SetPoolCapacityBytes(std::size_t bytes);
    // Frees every pooled target (those in use stay).
    static void ClearPool();

private:
    friend class TemporaryRenderTexture;
    static void ReleaseTemporary(std::unique_ptr<RenderTexture> target);
    RenderTextureDescriptor descriptor_;
    SDL_Texture* native_ = nullptr;
    std::uint64_t generation_ = 0;
};

// A temporary target handed out by RenderTexture::GetTemporary; move-only,
// gives the target back to the pool when released or destroyed.
class TemporaryRenderTexture {
public:
    TemporaryRenderTexture() = default;
    ~TemporaryRenderTexture() { Release(); }
    TemporaryRenderTexture(TemporaryRenderTexture&& o) noexcept = default;
    TemporaryRenderTexture& operator=(TemporaryRenderTexture&& o) noexcept {
        if (this != &o) {
            Release();
            texture_ = std::move(o.texture_);
        }
        return *this;
    }

    void Release();
    RenderTexture* Get() const { return texture_.get(); }
    RenderTexture& operator*() const { return *texture_; }
    RenderTexture* operator->() const { return texture_.get(); }
    explicit operator bool() const { return texture_ != nullptr; }

private:
    friend class RenderTexture;
    explicit TemporaryRenderTexture(std::unique_ptr<RenderTexture> t) : texture_(std::move(t)) {}
    std::unique_ptr<RenderTexture> texture_;
};

}  // namespace Engine
