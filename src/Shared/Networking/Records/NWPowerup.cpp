#include "src/Shared/Networking/Records/NWPowerup.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWPowerup::FromJson(const boost::json::value* jsonData) {
    const auto& o = X::AsObject(jsonData);
    Type = X::ParseString(o, "type");
    Quantity = X::ParseInt(o, "qty");
    NextAvailableUseTs = X::ParseDateTime(o, "nextAvailableUseTs");
}

JsonObjectRef NWPowerup::ToJson() const {
    throw NotImplementedException("NWPowerup.ToJson");
}

void NWPowerup::ResetState() {
    Type.reset();
    Quantity = -1;
    NextAvailableUseTs = NWNulls::DATETIME;
}

}  // namespace Quorvel::Common::Networking
