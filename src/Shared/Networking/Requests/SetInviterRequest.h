/*
 * Posts the inviter's id as the one field this request fills in, and reads the reply as a user
 * record.
 */
#pragma once
// Records who invited the user.

#include "src/Shared/Networking/Records/NWSetInviterArgs.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class SetInviterRequest : public PostRequest<NWUser, NWSetInviterArgs> {
public:
    explicit SetInviterRequest(std::optional<std::string> inviterId) {
        // An absent id is not rejected here: the record is held by value, so the POST still
        // carries a body.
        requestData.Inviter = inviterId;
        SetMockDataKeys(MakeMockKeys(inviterId));
    }

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::SET_INVITER; }
};

}  // namespace Quorvel::Common::Networking::Requests
