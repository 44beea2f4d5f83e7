#include "src/Shared/Networking/Records/NWSetUserSecondaryBalance.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWSetUserSecondaryBalance::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetUserSecondaryBalance.FromJson");
}

JsonObjectRef NWSetUserSecondaryBalance::ToJson() const {
    boost::json::object o;
    o["amount"] = Amount;
    return o;
}

void NWSetUserSecondaryBalance::ResetState() {
    Amount = -1;
}

}  // namespace Quorvel::Common::Networking
