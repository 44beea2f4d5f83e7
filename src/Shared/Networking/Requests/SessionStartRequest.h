#pragma once
// Opens the signed-in user's session on the game server and returns the user
// record (projection in the query, body {}). A success marks the user
// registered in the sign-in service; a 401 signs the user out locally (the
// caller still receives the failure). The sign-in service is fetched from the
// service container at each use.

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Records/NWUserProjection.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class SessionStartRequest : public PostRequest<NWUser, NullNetworkObject> {
public:
    explicit SessionStartRequest(NWUserProjection projection);

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::SESSION_START; }
    Engine::Task<void> OnRequestSuccessAsync(NWUser response) override;
    Engine::Task<void> OnRequestFailureAsync(NWError error) override;
};

}  // namespace Quorvel::Common::Networking::Requests
