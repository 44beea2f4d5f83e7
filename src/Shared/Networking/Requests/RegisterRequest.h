#pragma once
// Registers the signed-in identity as a user of the game server. On success
// the sign-in service marks the user registered; the user record goes to the
// caller unchanged.

#include "src/Shared/Networking/Records/NWRegisterUser.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class RegisterRequest : public PostRequest<NWUser, NWRegisterUser> {
public:
    RegisterRequest() = default;

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::REGISTER; }
    Engine::Task<void> OnRequestSuccessAsync(NWUser response) override;
};

}  // namespace Quorvel::Common::Networking::Requests
