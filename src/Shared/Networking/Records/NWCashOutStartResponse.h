#pragma once
// The reply that opens a cash-out: what may be cashed out, the charity and the inviter bonus.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWCashOutStartResponse : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    bool IsAllowed = false;
    bool IsFirst = false;
    std::int64_t Available = 0;
    std::int64_t MinCashoutValue = 0;
    std::int32_t MinCharityPercent = 0;
    std::optional<std::string> CharityName;
    std::optional<std::string> CharityURL;
    std::optional<std::string> CharityLogoURL;
    std::optional<std::string> CharityHeroURL;
    std::optional<std::string> CharityDescription;
    std::optional<std::string> InviterUsername;
    std::int32_t InviterBonusPercent = 0;
    std::optional<std::string> InviterPictureURL;
};

}  // namespace Quorvel::Common::Networking
