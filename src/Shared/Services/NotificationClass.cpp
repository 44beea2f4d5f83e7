/*
 * Turns the names used in push messages into enum values by walking small constant tables, one per
 * enum. Text without a row gives an empty result, not an exception, so the caller decides what an
 * unknown name means.
 */
#include "src/Shared/Services/NotificationClass.h"

#include <array>
#include <utility>

namespace Quorvel::Common::Services {

std::optional<NotificationClass> ParseNotificationClass(std::string_view name) {
    using C = NotificationClass;
    static constexpr std::array<std::pair<std::string_view, C>, 4> names{
        {{"Simple", C::Simple},
         {"ReceivedMetric", C::ReceivedMetric},
         {"SpecialEvent", C::SpecialEvent},
         {"AsyncGame", C::AsyncGame}}};
    for (const auto& [text, value] : names) {
        if (text == name) return value;
    }
    return std::nullopt;
}

std::optional<NotificationType> ParseNotificationType(std::string_view name) {
    using T = NotificationType;
    // One row per enumerator: a new type needs a row and a larger size. A size above the number of
    // rows would leave blank entries with value 0, and an empty name would then parse as Surge.
    static constexpr std::array<std::pair<std::string_view, T>, 11> names{
        {{"Surge", T::Surge},
         {"ChallengeReceived", T::ChallengeReceived},
         {"ChallengeExpiring", T::ChallengeExpiring},
         {"ChallengeDeclined", T::ChallengeDeclined},
         {"YourTurn", T::YourTurn},
         {"TurnExpiring", T::TurnExpiring},
         {"GameCompleted", T::GameCompleted},
         {"InviterReward", T::InviterReward},
         {"Week1PrizeExpiring", T::Week1PrizeExpiring},
         {"SpecialEventMatch", T::SpecialEventMatch},
         {"DailyGoals", T::DailyGoals}}};
    for (const auto& [text, value] : names) {
        if (text == name) return value;
    }
    return std::nullopt;
}

}  // namespace Quorvel::Common::Services
