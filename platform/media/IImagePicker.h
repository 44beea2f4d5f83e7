#pragma once
// IImagePicker: the device's camera and its picture gallery, as one picker.
// Each ask answers once, through its callback on the main thread, with the
// path of the picture file, or an empty path when the player gave none
// (closed the camera or the chooser). An ask while the picker is busy is
// answered at once with an empty path.

#include <functional>
#include <string>

namespace Platform {

class IImagePicker {
public:
    using PathCallback = std::function<void(const std::string& path)>;
    // What the platform said of the camera permission, for the log.
    enum class Permission { Granted, Denied, ShouldAsk };

    virtual ~IImagePicker() = default;

    virtual bool DeviceHasCamera() const = 0;
    virtual bool IsCameraBusy() const = 0;
    virtual bool IsGalleryBusy() const = 0;
    // A new picture from the camera (the front one where there is a choice),
    // kept as a JPEG file.
    virtual Permission TakePicture(PathCallback onPath) = 0;
    // One picture of the gallery whose type fits `mimeFilter` ("image/*").
    virtual void PickImage(const std::string& title, const std::string& mimeFilter, PathCallback onPath) = 0;

    static const char* PermissionName(Permission p) {
        switch (p) {
            case Permission::Granted:
                return "Granted";
            case Permission::Denied:
                return "Denied";
            case Permission::ShouldAsk:
                return "ShouldAsk";
        }
        return "Unknown";
    }
};

}  // namespace Platform
