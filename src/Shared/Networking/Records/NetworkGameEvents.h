#pragma once
// The events a client posts during a match; the member name is the event's
// "type" on the wire.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class NetworkGameEvents { finishedLoading = 0, beginRoundTimer = 1, ackResult = 2 };
BOOST_DESCRIBE_ENUM(NetworkGameEvents, finishedLoading, beginRoundTimer, ackResult)

}  // namespace Quorvel::Common::Networking
