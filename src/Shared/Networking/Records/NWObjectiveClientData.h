#pragma once
// The client side of a goal: its icon and the action its card offers.

#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWObjectiveClientData : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Icon;
    std::optional<std::string> Action;
};

}  // namespace Quorvel::Common::Networking
