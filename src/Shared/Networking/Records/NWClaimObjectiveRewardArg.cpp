#include "src/Shared/Networking/Records/NWClaimObjectiveRewardArg.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWClaimObjectiveRewardArg::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWClaimObjectiveRewardArg.FromJson");
}

JsonObjectRef NWClaimObjectiveRewardArg::ToJson() const {
    boost::json::object o;
    o["progressTrackerId"] = ObjectiveId;
    return o;
}

void NWClaimObjectiveRewardArg::ResetState() {
    ObjectiveId = -1;
}

}  // namespace Quorvel::Common::Networking
