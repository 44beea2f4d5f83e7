#pragma once
// The kinds of feed item, parsed exactly; the feed request sends the member
// name as its query value.

#include <boost/describe/enum.hpp>

namespace Quorvel::Common::Networking {

enum class FeedType { unknown = 0, winnings = 1, adhoc = 2 };
BOOST_DESCRIBE_ENUM(FeedType, unknown, winnings, adhoc)

}  // namespace Quorvel::Common::Networking
