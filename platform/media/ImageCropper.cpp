/*
 * Produces a centred, optionally oval cut of a texture at a requested size. Crop works backwards
 * from the output: each output pixel is mapped to a point in the selection, and the four source
 * pixels around that point are blended with Lerp. Open wraps Crop for callers that expect a
 * callback and runs it before returning.
 */
#include "platform/media/ImageCropper.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

Engine::Color32 Lerp(Engine::Color32 a, Engine::Color32 b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) {
        // With t between 0 and 1 the mix stays between x and y, so the rounded result fits a byte.
        return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace

std::shared_ptr<Engine::Texture> ImageCropper::Crop(const Engine::Texture& source,
                                                    const CropperSettings& settings,
                                                    const CropperResizePolicy& policy) {
    const int sw = source.Width(), sh = source.Height();
    if (!source.HasPixels() || sw <= 0 || sh <= 0 || policy.width <= 0 || policy.height <= 0) return nullptr;
    // The selection, centred.
    float selW = static_cast<float>(sw), selH = static_cast<float>(sh);
    if (settings.selectionAspectRatio > 0) {
        // The side that is too long shrinks, so the selection never leaves the picture. For
        // 400x200 and ratio 1, 2 > 1 gives selW = 200 and x0 = 100; for ratio 4, selH = 100 and y0
        // = 50.
        if (selW / selH > settings.selectionAspectRatio) {
            selW = selH * settings.selectionAspectRatio;
        } else {
            selH = selW / settings.selectionAspectRatio;
        }
    }
    const float x0 = (static_cast<float>(sw) - selW) / 2, y0 = (static_cast<float>(sh) - selH) / 2;
    auto out = Engine::Texture::Create(policy.width, policy.height);
    for (int y = 0; y < policy.height; ++y) {
        for (int x = 0; x < policy.width; ++x) {
            // The half addresses pixel centres; the sampling below takes it off again. A 256 wide
            // selection cut to 256 therefore copies exactly: x = 0 gives 0.5 - 0.5 = 0.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(policy.width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(policy.height);
            if (settings.ovalSelection) {
                const float dx = u - 0.5f, dy = v - 0.5f;
                // Here u and v run from 0 to 1 on both axes, so a circle of radius 0.5 (squared
                // 0.25) becomes an ellipse in an oblong output.
                if (dx * dx + dy * dy > 0.25f) {
                    out->SetPixel(x, y, {0, 0, 0, 0});
                    continue;
                }
            }
            // Bilinear sample at the selection's point.
            const float fx = std::clamp(x0 + u * selW - 0.5f, 0.0f, static_cast<float>(sw - 1));
            const float fy = std::clamp(y0 + v * selH - 0.5f, 0.0f, static_cast<float>(sh - 1));
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            // In the last column or row the neighbour is the pixel itself, which keeps the reads
            // inside the picture.
            const int jx = std::min(ix + 1, sw - 1), jy = std::min(iy + 1, sh - 1);
            const float tx = fx - static_cast<float>(ix), ty = fy - static_cast<float>(iy);
            const auto top = Lerp(source.GetPixel(ix, iy), source.GetPixel(jx, iy), tx);
            const auto bottom = Lerp(source.GetPixel(ix, jy), source.GetPixel(jx, jy), tx);
            out->SetPixel(x, y, Lerp(top, bottom, ty));
        }
    }
    out->Apply();
    return out;
}

void ImageCropper::Open(std::shared_ptr<Engine::Texture> image, const CropperSettings& settings,
                        const CropperResizePolicy& policy, const CropCallback& onCropped) {
    // A null image is never dereferenced; it leaves cropped null, just as an unusable picture
    // does.
    std::shared_ptr<Engine::Texture> cropped = image ? Crop(*image, settings, policy) : nullptr;
    if (onCropped) onCropped(cropped != nullptr, std::move(image), std::move(cropped));
}

}  // namespace Platform
