#pragma once
// DesktopNotifier: shows a notification (title and body) on the desktop.
// With libnotify in the build it goes to the desktop's notification service;
// when the build has no libnotify, or no service answers on the session bus
// (headless runs, tests), the notification is written to the log instead, and
// Show reports which of the two happened.

#include <string>

namespace Platform {

enum class NotificationDelivery { Desktop, LogOnly };

class DesktopNotifier {
public:
    static NotificationDelivery Show(const std::string& title, const std::string& body);
    // Whether the build can reach a notification service at all.
    static bool HasDesktopService();
};

}  // namespace Platform
