#include "src/Shared/Networking/Records/NWSetUserXp.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWSetUserXp::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetUserXp.FromJson");
}

JsonObjectRef NWSetUserXp::ToJson() const {
    boost::json::object o;
    o["xp"] = Xp;
    return o;
}

void NWSetUserXp::ResetState() {
    Xp = -1;
}

}  // namespace Quorvel::Common::Networking
