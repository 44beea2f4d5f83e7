#pragma once
// The body that activates the signed-in user under a chosen name.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWActivateUser : INetworkObject {
    NWActivateUser() = default;
    explicit NWActivateUser(std::optional<std::string> username) : Username(std::move(username)) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Username;
};

}  // namespace Quorvel::Common::Networking
