#pragma once
// The body of the match request: the kind of session, the level, the
// challenged player (or none), the matching options and the game. Only
// written; all six keys always.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

namespace Quorvel::Common::Networking {

struct NWMatchRequest : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override {}

    UserPlaySessionType PlaySessionType = UserPlaySessionType::unknown;
    std::int32_t Level = 0;
    std::optional<std::string> Username;
    bool StrictMatching = false;
    bool BotsOnly = false;
    // A GameTypes name.
    std::optional<std::string> GameType;
};

}  // namespace Quorvel::Common::Networking
