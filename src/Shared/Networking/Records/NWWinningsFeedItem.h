#pragma once
// A feed item about a player's winnings.

#include <cstdint>

#include "src/Shared/Networking/Records/NWUserFeedItem.h"

namespace Quorvel::Common::Networking {

class NWWinningsFeedItem : public NWUserFeedItem {
public:
    void FromJson(const boost::json::value* jsonData) override;
    void ResetState() override;

    std::int64_t Winnings = 0;
};

}  // namespace Quorvel::Common::Networking
