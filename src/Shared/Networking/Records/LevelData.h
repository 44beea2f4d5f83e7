#pragma once
// One level of the tower: its stake, whether it is open, and the rank that unlocks it.

#include <cstdint>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct LevelData : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t Level = 0;
    std::int64_t Amount = 0;
    bool Available = false;
    std::int32_t UnlocksAtRank = 0;
};

}  // namespace Quorvel::Common::Networking
