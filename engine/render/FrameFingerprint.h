#pragma once
// Engine::FrameFingerprint: what a rendered frame would draw, summed up in
// one number. Each frame, before anything is drawn, the renderer's retained
// draw passes (the UI canvases, the cameras) bring their content up to date
// and add to it what decides their pixels: which pass draws, in what order,
// and the stamp of its draw list. Two equal fingerprints draw the same
// picture, so the renderer keeps the last one (the window's image, the
// headless surface) instead of drawing it again.
//
// A pass whose pixels cannot be summed up (a camera whose handlers draw
// whatever they like) marks the frame volatile: a volatile frame always
// draws.

#include <bit>
#include <cstdint>

#include "engine/core/Math.h"

namespace Engine {

class FrameFingerprint {
public:
    void Add(std::uint64_t v) {
        // splitmix64's finaliser over the running value: cheap and order-sensitive.
        std::uint64_t z = value_ + 0x9e3779b97f4a7c15ull + v;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        value_ = z ^ (z >> 31);
    }
    void AddPointer(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void AddFloat(float f) { Add(std::uint64_t{std::bit_cast<std::uint32_t>(f)}); }
    void AddColor(Color c) {
        AddFloat(c.r);
        AddFloat(c.g);
        AddFloat(c.b);
        AddFloat(c.a);
    }
    void MarkVolatile() { volatile_ = true; }
    bool Volatile() const { return volatile_; }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0;
    bool volatile_ = false;
};

}  // namespace Engine
