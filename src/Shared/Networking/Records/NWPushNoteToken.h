#pragma once
// The body registering the device's push-messaging token.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWPushNoteToken : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> PushNoteToken;
};

}  // namespace Quorvel::Common::Networking
