#pragma once
// Where the player stands in a special event, as its cards and its
// tournament screen show it.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Services {

enum class SpecialEventCardState {
    None = 0,
    Claim = 1,
    Eliminated = 2,
    YourMove = 3,
    Waiting = 4,
    Ended = 5,
    Join = 6,
    TheirMove = 7,
    Rejoin = 8,
    FirstMove = 9,
    TimeWarning = 10,
    SeeResults = 11,
    Upcoming = 12,
    Closed = 13,
    PreEntry = 14,
    WaitingForEvent = 15,
    StartEvent = 16,
    EndedPending = 17,
};
BOOST_DESCRIBE_ENUM(SpecialEventCardState, None, Claim, Eliminated, YourMove, Waiting, Ended, Join, TheirMove,
                    Rejoin, FirstMove, TimeWarning, SeeResults, Upcoming, Closed, PreEntry, WaitingForEvent,
                    StartEvent, EndedPending)

}  // namespace Quorvel::Common::Services
