#include "src/Shared/Networking/Records/NWAwardTokensArgs.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWAwardTokensArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWAwardTokensArgs.FromJson");
}

JsonObjectRef NWAwardTokensArgs::ToJson() const {
    boost::json::object o;
    o["usePowerUp"] = PowerUp ? boost::json::value(*PowerUp) : boost::json::value(nullptr);
    return o;
}

void NWAwardTokensArgs::ResetState() {
    PowerUp.reset();
}

}  // namespace Quorvel::Common::Networking
