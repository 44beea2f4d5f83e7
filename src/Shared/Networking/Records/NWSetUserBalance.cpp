#include "src/Shared/Networking/Records/NWSetUserBalance.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWSetUserBalance::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetUserBalance.FromJson");
}

JsonObjectRef NWSetUserBalance::ToJson() const {
    boost::json::object o;
    o["amount"] = Pennies;
    return o;
}

void NWSetUserBalance::ResetState() {
    Pennies = -1;
}

}  // namespace Quorvel::Common::Networking
