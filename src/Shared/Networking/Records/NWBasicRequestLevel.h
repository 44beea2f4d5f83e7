#pragma once
// The body of the request of level choices. Written with lower-case,
// underscored keys: "game_type", "game_level", "only_bots". Only written.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWBasicRequestLevel : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> GameType;
    Quorvel::List<std::int32_t> GameLevels;
    bool OnlyBots = false;
};

}  // namespace Quorvel::Common::Networking
