/*
 * Sends a GET with no arguments to a fixed path and reads NWTowerData; the attempt limit stays at
 * the default that GetRequest passes on.
 */
#pragma once
// The stake levels of the tower.

#include "src/Shared/Networking/Records/NWTowerData.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetTowerDataRequest : public GetRequest<NWTowerData> {
public:
    GetTowerDataRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::TOWER_DATA; }
};

}  // namespace Quorvel::Common::Networking::Requests
