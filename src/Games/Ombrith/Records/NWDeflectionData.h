#pragma once
// "deflection_data" in the mining game's flat data layout. The direction is
// read as an integer, so an absent key gives -1, which names no direction.

#include <cstdint>

#include "src/Games/Ombrith/Records/DeflectionDirections.h"
#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Games::Ombrith {

struct NWDeflectionData : ::Quorvel::Common::Networking::INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    ::Quorvel::Common::Networking::JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t Lane = 0;
    DeflectionDirections Direction = DeflectionDirections::Left;
};

}  // namespace Quorvel::Games::Ombrith
