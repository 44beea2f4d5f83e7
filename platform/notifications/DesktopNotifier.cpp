#include "platform/notifications/DesktopNotifier.h"

#include "engine/core/Log.h"

#if QUORVEL_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace Platform {

bool DesktopNotifier::HasDesktopService() {
#if QUORVEL_HAVE_LIBNOTIFY
    return true;
#else
    return false;
#endif
}

NotificationDelivery DesktopNotifier::Show(const std::string& title, const std::string& body) {
#if QUORVEL_HAVE_LIBNOTIFY
    static bool initialised = notify_init("Quorvel");
    if (initialised) {
        NotifyNotification* note = notify_notification_new(title.c_str(), body.c_str(), nullptr);
        GError* error = nullptr;
        const bool shown = notify_notification_show(note, &error);
        if (error) g_error_free(error);
        g_object_unref(G_OBJECT(note));
        if (shown) return NotificationDelivery::Desktop;
    }
#endif
    Engine::Log::Info("Notification: " + title + (body.empty() ? "" : " - " + body));
    return NotificationDelivery::LogOnly;
}

}  // namespace Platform
