#pragma once
// DesktopNotifier: shows a notification (title and body) on the desktop.
//
// Every note is written to the log ("Notification: title - body") and, when
// the build has GIO and a session bus is named (DBUS_SESSION_BUS_ADDRESS),
// handed to a worker thread that sends it to the desktop's
// notification service (org.freedesktop.Notifications on the session bus).
// Show never waits for the bus: a service that is registered but never
// answers costs the worker CALL_TIMEOUT_MS per note, never a frame. At most
// MAX_PENDING notes wait for the worker; more go to the log only. At exit the
// call in flight is cancelled and what still waits is dropped.
//
// The texts come from push messages, so they are untrusted: both are capped
// (MAX_TITLE_BYTES, MAX_BODY_BYTES, cut on a character boundary, "…" added),
// the log gets control characters escaped ("\n" as the two characters \ n,
// so no line can be forged), and the body sent to the service, which reads
// it as markup, has its markup characters escaped.

#include <cstddef>
#include <string>
#include <string_view>

namespace Platform {

enum class NotificationDelivery { Desktop, LogOnly };

class DesktopNotifier {
public:
    static constexpr std::size_t MAX_TITLE_BYTES = 120;
    static constexpr std::size_t MAX_BODY_BYTES = 1000;
    static constexpr int CALL_TIMEOUT_MS = 3000;
    static constexpr std::size_t MAX_PENDING = 4;

    // Logs the note and, when it can, queues it for the desktop service:
    // Desktop when it was queued, LogOnly when it went to the log only.
    static NotificationDelivery Show(const std::string& title, const std::string& body);
    // Whether the build can reach a notification service at all.
    static bool HasDesktopService();

    // `text` cut to at most `maxBytes` bytes on a UTF-8 character boundary,
    // with "…" appended when something was cut.
    static std::string Capped(std::string_view text, std::size_t maxBytes);
    // One log line's worth of `text`: capped, control characters escaped.
    static std::string ForLog(std::string_view text, std::size_t maxBytes);
    // A notification body for the service: capped, markup escaped, control
    // characters other than line breaks dropped.
    static std::string ForMarkup(std::string_view text, std::size_t maxBytes);
};

}  // namespace Platform
