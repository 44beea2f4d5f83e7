#pragma once
// The tower: stages of levels. The reply's "data" is the array of stages itself.

#include <cstdint>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/LevelData.h"

namespace Quorvel::Common::Networking {

struct NWTowerData : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    // Empties the stages in place (copies share them) and clears MaxLevelAvailable.
    void ResetState() override;

    Quorvel::List<Quorvel::List<LevelData>> TowerStages;
    std::int32_t MaxLevelAvailable = 0;  // highest available level; -1 when none
};

}  // namespace Quorvel::Common::Networking
