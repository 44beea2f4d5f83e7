#pragma once
// DesktopImagePicker: the desktop's stand-in for the camera and the gallery.
// Both ask the player for an image file in the desktop's file chooser
// (`zenity --file-selection`, run without a shell; its answer is read off the
// main thread and handed back on it). Without a chooser on the machine the
// ask is answered with an empty path and a warning in the log.
//
// Test hook: SetChooserForTests(chooser) answers every ask with chooser's
// result, at once and without a chooser window; an empty function puts the
// real chooser back.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/media/IImagePicker.h"

namespace Platform {

class DesktopImagePicker final : public IImagePicker {
public:
    enum class Source { Camera, Gallery };
    using Chooser = std::function<std::string(Source source)>;

    // The picker the app uses.
    static std::shared_ptr<DesktopImagePicker> Shared();
    static void SetChooserForTests(Chooser chooser);

    bool DeviceHasCamera() const override { return true; }
    bool IsCameraBusy() const override { return busy->load(); }
    bool IsGalleryBusy() const override { return busy->load(); }
    Permission TakePicture(PathCallback onPath) override;
    void PickImage(const std::string& title, const std::string& mimeFilter, PathCallback onPath) override;

private:
    void Ask(Source source, std::string title, PathCallback onPath);
    std::shared_ptr<std::atomic<bool>> busy = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Platform
