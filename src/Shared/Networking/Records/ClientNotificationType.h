#pragma once
// The kinds of in-app notification the server counts for the user.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class ClientNotificationType { None = 0, UnclaimedGoal = 1 };
BOOST_DESCRIBE_ENUM(ClientNotificationType, None, UnclaimedGoal)

}  // namespace Quorvel::Common::Networking
