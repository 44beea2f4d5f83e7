#pragma once
// A feed item of a special event: which player eliminated whom in which round.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/Records/NWUserFeedItem.h"

namespace Quorvel::Common::Networking {

class NWAdhocEventFeedItem : public NWUserFeedItem {
public:
    void FromJson(const boost::json::value* jsonData) override;
    void ResetState() override;

    std::optional<std::string> EliminatedUsername;
    std::optional<std::string> EliminatedPictureURL;
    std::int32_t EliminatedRank = 0;
    std::int32_t Round = 0;
};

}  // namespace Quorvel::Common::Networking
