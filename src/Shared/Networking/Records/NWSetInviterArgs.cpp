#include "src/Shared/Networking/Records/NWSetInviterArgs.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWSetInviterArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetInviterArgs.FromJson");
}

JsonObjectRef NWSetInviterArgs::ToJson() const {
    boost::json::object o;
    o["inviter"] = Inviter ? boost::json::value(*Inviter) : boost::json::value(nullptr);
    return o;
}

void NWSetInviterArgs::ResetState() {
    Inviter.reset();
}

}  // namespace Quorvel::Common::Networking
