#pragma once
// The body of the cancel, claim, join, rejoin and start requests of a special
// event and of the invite-link request. Only written; all five keys always.

#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWPostSpecialEvent : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> EventId;
    std::optional<std::string> Claimant;
    std::optional<std::string> InviteCode;
    bool Validate = false;
    std::optional<std::string> OriginalURL;
};

}  // namespace Quorvel::Common::Networking
