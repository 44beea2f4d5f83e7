#pragma once
// Closes the user's session on the game server (body {}, no token check).
//
// Built while no user is signed in, the request is complete from the start:
// the pipeline answers it with EarlyResponse (an empty NullNetworkObject) and
// sends nothing. Whatever the server answers, both hooks sign the user out
// locally when still signed in. A sent request's reply reads as null.

#include <memory>

#include "src/Shared/Networking/NullNetworkObject.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class SessionFinishRequest : public PostRequest<NullNetworkObject, NullNetworkObject>,
                             public virtual IEarlyCompleteRequest<NullNetworkObject> {
public:
    using Response = PostRequest<NullNetworkObject, NullNetworkObject>::Response;

    SessionFinishRequest();

    const Response& EarlyResponse() const override { return earlyResponse; }
    void CompleteEarly(Response response) override;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::SESSION_FINISH; }
    Engine::Task<void> OnRequestSuccessAsync(Response response) override;
    Engine::Task<void> OnRequestFailureAsync(NWError error) override;

private:
    static Engine::Task<void> LogoutIfAuthenticated();
    Response earlyResponse;
};

}  // namespace Quorvel::Common::Networking::Requests
