/*
 * Two flags for a record that can be written as JSON but throws when read.
 */
#pragma once
// The body of the start-up request.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWStartupArgs : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    // ResetState leaves this flag as it stands.
    bool Installed = false;
    bool Foregrounded = false;
};

}  // namespace Quorvel::Common::Networking
