#pragma once

#include <optional>
#include <string_view>

#include "src/Shared/Services/NotificationType.h"

namespace Quorvel::Common::Services {

// What a push message is about, and so how it is handled.
enum class NotificationClass { Simple = 0, ReceivedMetric = 1, SpecialEvent = 2, AsyncGame = 3 };

// Exact (case-sensitive) member names; nothing for any other text.
std::optional<NotificationClass> ParseNotificationClass(std::string_view name);
std::optional<NotificationType> ParseNotificationType(std::string_view name);

}  // namespace Quorvel::Common::Services
