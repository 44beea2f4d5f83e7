#pragma once
// The result of a match for the player, as its member name on the wire.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class GameResult {
    win = 0,
    loss = 1,
    tie = 2,
};
BOOST_DESCRIBE_ENUM(GameResult, win, loss, tie)

}  // namespace Quorvel::Common::Networking
