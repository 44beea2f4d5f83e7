#pragma once
// The body of a prize spin, with the power-up to use (or none).

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWAwardTokensArgs : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> PowerUp;
};

}  // namespace Quorvel::Common::Networking
