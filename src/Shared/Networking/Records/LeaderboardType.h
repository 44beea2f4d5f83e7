#pragma once
// The kinds of leaderboard, parsed exactly; the leaderboard request sends the
// member name as its query value.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class LeaderboardType {
    unknown = 0,
    highestBalance = 1,
    currentBalance = 2,
    surgeScore = 3,
    mostDonated = 4,
    winningsToday = 5,
    winningsYesterday = 6,
    winningsThisWeek = 7,
    winningsLastWeek = 8,
    totalLoyaltyPoints = 9,
    activity = 10,
    adHocScore = 11,
    adhocFeed = 12,
    mostCashedOut = 13,
};
BOOST_DESCRIBE_ENUM(LeaderboardType, unknown, highestBalance, currentBalance, surgeScore, mostDonated,
                    winningsToday, winningsYesterday, winningsThisWeek, winningsLastWeek, totalLoyaltyPoints,
                    activity, adHocScore, adhocFeed, mostCashedOut)

}  // namespace Quorvel::Common::Networking
