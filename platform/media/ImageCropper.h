#pragma once
// ImageCropper: cuts the selection out of a picture and resizes it. The
// selection is the largest centred rectangle of the settings' aspect ratio
// (width over height); with an oval selection the pixels outside the ellipse
// inscribed in it become fully transparent. The result is then resized to the
// resize policy's size (bilinear).
//
// The desktop has no interactive cropper: Open takes the automatic selection
// and answers at once, on the caller's call, with result true.

#include <functional>
#include <memory>

#include "engine/render/Texture.h"

namespace Platform {

struct CropperSettings {
    bool ovalSelection = true;
    // Width over height of the selection; at most 0 keeps the whole picture.
    float selectionAspectRatio = 1;
    bool guidelinesShown = false;
    bool autoZoom = false;
    bool pixelPerfectSelection = false;
    bool keepTextureReadable = true;
};

struct CropperResizePolicy {
    int width = 256;
    int height = 256;
};

class ImageCropper {
public:
    // (result: whether the player finished the crop, original, cropped)
    using CropCallback = std::function<void(bool result, std::shared_ptr<Engine::Texture> original,
                                            std::shared_ptr<Engine::Texture> cropped)>;

    // Null for a picture without pixels or an empty size.
    static std::shared_ptr<Engine::Texture> Crop(const Engine::Texture& source,
                                                 const CropperSettings& settings,
                                                 const CropperResizePolicy& policy);

    static void Open(std::shared_ptr<Engine::Texture> image, const CropperSettings& settings,
                     const CropperResizePolicy& policy, const CropCallback& onCropped);
};

}  // namespace Platform
