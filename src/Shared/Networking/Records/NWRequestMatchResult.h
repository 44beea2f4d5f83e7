#pragma once
// The reply to a match request: the user record and the new play session's id.

#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWUser.h"

namespace Quorvel::Common::Networking {

struct NWRequestMatchResult : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    NWUser User;
    std::optional<std::string> SessionId;
};

}  // namespace Quorvel::Common::Networking
