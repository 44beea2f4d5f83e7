/*
 * Produces a request body without fields, so the reset has nothing to do, and refuses to be read.
 */
#include "src/Shared/Networking/Records/NWClaimWeek1PrizeArgs.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWClaimWeek1PrizeArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWClaimWeek1PrizeArgs.FromJson");
}

JsonObjectRef NWClaimWeek1PrizeArgs::ToJson() const {
    // A default-made object is {}, so the body is present but empty.
    boost::json::object o;
    return o;
}

void NWClaimWeek1PrizeArgs::ResetState() {}

}  // namespace Quorvel::Common::Networking
