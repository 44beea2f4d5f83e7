#pragma once
// The kind of a play session. The lower-case member names are the wire
// values, matched exactly by hand-written readers.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class UserPlaySessionType {
    unknown = 0,
    arcade = 1,
    tower = 2,
    challenge = 3,
    live = 4,
    tutorial = 5,
    watchable = 6,
};
BOOST_DESCRIBE_ENUM(UserPlaySessionType, unknown, arcade, tower, challenge, live, tutorial, watchable)

}  // namespace Quorvel::Common::Networking
