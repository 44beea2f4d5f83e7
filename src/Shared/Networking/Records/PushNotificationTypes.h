#pragma once
// Bit flags of the push-message kinds a user can subscribe to; the choice
// travels as the integer SubscribePN of the user profile.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class PushNotificationTypes {
    None = 0,
    Events = 1,
    YourTurn = 2,
    Tips = 4,
};
BOOST_DESCRIBE_ENUM(PushNotificationTypes, None, Events, YourTurn, Tips)

}  // namespace Quorvel::Common::Networking
