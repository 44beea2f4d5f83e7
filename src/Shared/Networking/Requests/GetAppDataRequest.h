#pragma once
// The server-driven app data (links, ad ids, prize and spin settings, items).

#include "src/Shared/Networking/Records/NWAppData.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class GetAppDataRequest : public GetRequest<NWAppData> {
public:
    GetAppDataRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::APP_DATA; }
};

}  // namespace Quorvel::Common::Networking::Requests
