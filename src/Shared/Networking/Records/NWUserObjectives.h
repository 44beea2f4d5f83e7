/*
 * Gathers what one goals reply carries, so goals, prizes and balances are read together in one
 * FromJson call. The record is for reading only, as ToJson throws.
 */
#pragma once
// The goals reply: the user's goals, balances, season and awarded prizes.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/NWPrize.h"
#include "src/Shared/Networking/Records/NWUserGoal.h"

namespace Quorvel::Common::Networking {

struct NWUserObjectives : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    Quorvel::List<NWUserGoal> Goals;
    std::int64_t Account = 0;
    std::int64_t SecondaryAccount = 0;
    std::optional<std::string> SeasonName;
    // Holds the null date until a reply sets it, so check it with NWNulls::IsNull before comparing
    // times.
    Engine::DateTime NextDailiesUpdate = NWNulls::DATETIME;
    Quorvel::List<NWPrize> AwardedPrizes;
};

}  // namespace Quorvel::Common::Networking
