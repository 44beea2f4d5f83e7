#pragma once
// The signed-in user's standing in a special event, parsed ignoring case.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class UserSpecialEventStatus {
    Unknown = 0,
    Uninvolved = 1,
    Active = 2,
    Playing = 3,
    Eliminated = 4,
    Won = 5,
    RunnerUp = 6,
    ClaimedWon = 7,
    ClaimedRunnerUp = 8,
};
BOOST_DESCRIBE_ENUM(UserSpecialEventStatus, Unknown, Uninvolved, Active, Playing, Eliminated, Won, RunnerUp,
                    ClaimedWon, ClaimedRunnerUp)

}  // namespace Quorvel::Common::Networking
