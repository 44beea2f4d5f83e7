#pragma once
// One finished game between the two players of a match-up. Read by member
// name inside the match-up (an unknown style or end status fails the reply);
// FromJson reads one by hand (unknown texts fall back).

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Dictionary.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/GameEndStatus.h"
#include "src/Shared/Networking/Records/GameStyle.h"

namespace Quorvel::Common::Networking {

struct NWMatchupResult : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> GameId;
    ::Quorvel::Games::Common::GameStyle GameStyle = ::Quorvel::Games::Common::GameStyle::Unknown;
    // A GameTypes name.
    std::optional<std::string> GameType;
    std::int32_t Level = 0;
    Engine::DateTime EndedTs = NWNulls::DATETIME;
    // The winner's user name.
    std::optional<std::string> Winner;
    bool Tie = false;
    // Keyed by user name.
    Quorvel::Dictionary<std::string, std::int32_t> Scores;
    Quorvel::Dictionary<std::string, GameEndStatus> EndStatuses;
};
BOOST_DESCRIBE_STRUCT(NWMatchupResult, (),
                      (GameId, GameStyle, GameType, Level, EndedTs, Winner, Tie, Scores, EndStatuses))

}  // namespace Quorvel::Common::Networking
