#pragma once
// The players a user search found; the reply's "data" is itself the array, read by member name. A "data" that
// has values but is not an array gives no list.

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"

namespace Quorvel::Common::Networking {

struct NWSearchUsersResult : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override { Users = Quorvel::List<NWPublicUser>::Empty(); }

    Quorvel::List<NWPublicUser> Users;
};

}  // namespace Quorvel::Common::Networking
