/*
 * Holds the cash-out charity limits and display texts as plain public fields, filled by FromJson
 * and cleared by ResetState.
 */
#pragma once
// The charity settings of cash-out.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct CharityData : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t MinDonationPercent = 0;
    std::int64_t MinCashoutValue = 0;
    std::int32_t MinCashoutLevel = 0;
    // The texts are optional, so one that was never set can be told apart from an empty one.
    std::optional<std::string> CharityName;
    std::optional<std::string> CharityURL;
    std::optional<std::string> CharityLogoURL;
    std::optional<std::string> CharityHeroURL;
    std::optional<std::string> CharityDescription;
};

}  // namespace Quorvel::Common::Networking
