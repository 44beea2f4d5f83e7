#pragma once
// Sends the edits of the user record: only what differs between the caller's
// last known record and the edited copy (BuildChanges), as a free JSON object.
// Texts compare exactly and tell absent from empty. A picture URL is only ever
// cleared this way (a new picture goes up with ProfilePictureRequest). With
// nothing changed the body is {}.

#include <boost/json/object.hpp>

#include "src/Shared/Networking/GenericWriteNetworkObject.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/QuorvelEndpoints.h"

namespace Quorvel::Common::Networking::Requests {

class UpdateUserRequest : public PostRequest<NWUser, GenericWriteNetworkObject> {
public:
    UpdateUserRequest(const NWUser& lastUser, const NWUser& newUser);

    // The change object: top-level keys in the order of the checks, then "profile".
    static boost::json::object BuildChanges(const NWUser& lastUser, const NWUser& newUser);

protected:
    std::optional<std::string> Path() const override { return QuorvelEndpoints::USERS; }
};

}  // namespace Quorvel::Common::Networking::Requests
