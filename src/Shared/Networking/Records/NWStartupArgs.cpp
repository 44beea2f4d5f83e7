#include "src/Shared/Networking/Records/NWStartupArgs.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWStartupArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWStartupArgs.FromJson");
}

JsonObjectRef NWStartupArgs::ToJson() const {
    boost::json::object o;
    o["installed"] = Installed;
    o["foregrounded"] = Foregrounded;
    return o;
}

void NWStartupArgs::ResetState() {
    Foregrounded = false;
}

}  // namespace Quorvel::Common::Networking
