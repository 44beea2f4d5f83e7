#pragma once
// The empty body of the registration request.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWRegisterUser : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;
};

}  // namespace Quorvel::Common::Networking
