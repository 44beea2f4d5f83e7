#pragma once
// One prize definition of the app data, looked up by prize name.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/PrizeType.h"

namespace Quorvel::Common::Networking {

struct NWPrizeConfig : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    // Not a wire form of its own: the app data writes its definitions itself.
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> Name;
    PrizeType Type = PrizeType::None;
    std::int64_t Amount = 0;
    std::optional<std::string> IconUrl;
    std::optional<std::string> Description;
};

}  // namespace Quorvel::Common::Networking
