#pragma once
// The reply of the invite-link request: the link to share.

#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWCreateInviteURLResult : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override { URL.reset(); }

    std::optional<std::string> URL;
};

}  // namespace Quorvel::Common::Networking
