#pragma once
// The system's permission to show notifications, on platforms that ask the
// player at run time: whether one is needed at all, whether it is granted,
// and the request, whose answer arrives later through the callback.

#include <functional>

namespace Platform {

class INotificationPermission {
public:
    virtual ~INotificationPermission() = default;
    virtual bool NeedsRuntimePermission() const = 0;
    virtual bool IsGranted() const = 0;
    virtual void Request(std::function<void(bool granted)> onAnswer) = 0;
};

// The desktop shows notifications without asking: nothing to request.
class DesktopNotificationPermission final : public INotificationPermission {
public:
    bool NeedsRuntimePermission() const override { return false; }
    bool IsGranted() const override { return true; }
    void Request(std::function<void(bool)> onAnswer) override {
        if (onAnswer) onAnswer(true);
    }
};

}  // namespace Platform
