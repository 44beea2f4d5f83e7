#pragma once

namespace Quorvel::Common::Services {

// The type of a push message.
enum class NotificationType {
    Surge = 0,
    ChallengeReceived = 1,
    ChallengeExpiring = 2,
    ChallengeDeclined = 3,
    YourTurn = 4,
    TurnExpiring = 5,
    GameCompleted = 6,
    InviterReward = 7,
    Week1PrizeExpiring = 8,
    SpecialEventMatch = 9,
    DailyGoals = 10,
};

}  // namespace Quorvel::Common::Services
