#pragma once
// Where a player stands in a play session, as its member name on the wire.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class PLAYER_STATUS {
    unknown = 0,
    waiting_opponent = 1,
    playing = 2,
    confirmed = 3,
    received = 4,
    rejected = 5,
    completed = 6,
};
BOOST_DESCRIBE_ENUM(PLAYER_STATUS, unknown, waiting_opponent, playing, confirmed, received, rejected,
                    completed)

}  // namespace Quorvel::Common::Networking
