#pragma once
// The players that can be challenged ("users"), read by member name.

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"

namespace Quorvel::Common::Networking {

struct NWPublicUserBriefList : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override { Users = Quorvel::List<NWPublicUserBrief>::Empty(); }

    Quorvel::List<NWPublicUserBrief> Users;
};

}  // namespace Quorvel::Common::Networking
