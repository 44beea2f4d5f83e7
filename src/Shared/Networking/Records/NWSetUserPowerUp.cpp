#include "src/Shared/Networking/Records/NWSetUserPowerUp.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWSetUserPowerUp::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetUserPowerUp.FromJson");
}

JsonObjectRef NWSetUserPowerUp::ToJson() const {
    boost::json::object o;
    o["quantity"] = Quantity;
    o["type"] = Type ? boost::json::value(*Type) : boost::json::value(nullptr);
    return o;
}

void NWSetUserPowerUp::ResetState() {
    Quantity = -1;
    Type.reset();
}

}  // namespace Quorvel::Common::Networking
