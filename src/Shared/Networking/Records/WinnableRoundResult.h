#pragma once
// The outcome of a round that one side wins, from the record's player's point
// of view.

#include <boost/describe/class.hpp>

#include "src/Shared/Networking/Records/IRoundResult.h"

namespace Quorvel::Common::Networking {

struct WinnableRoundResult : IRoundResult {
    bool PlayerIsWinner = false;
    bool IsTie = false;
};
BOOST_DESCRIBE_STRUCT(WinnableRoundResult, (), (PlayerIsWinner, IsTie))

}  // namespace Quorvel::Common::Networking
