/*
 * Sends a parameterless GET to one fixed path and reads the reply as CharityData; the inherited
 * GetRequest code builds the URL from the host passed per attempt.
 */
#pragma once
// The charities a cash-out can donate to.

#include "src/Shared/Networking/Records/CharityData.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetCharityDataRequest : public GetRequest<CharityData> {
public:
    GetCharityDataRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::CHARITY_DATA; }
};

}  // namespace Quorvel::Common::Networking::Requests
