#include "src/Games/Jabberlow/Records/NWSGPrizeData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::ShootingGallery {

using namespace ::Quorvel::Common::Networking;

void NWSGPrizeData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Value = X::ParseLong(o, "value");
    IsMystery = X::ParseBool(o, "isMystery");
    RoundNumber = X::ParseInt(o, "roundNumber");
}

JsonObjectRef NWSGPrizeData::ToJson() const {
    throw NotImplementedException("NWSGPrizeData.ToJson");
}

void NWSGPrizeData::ResetState() {
    Value = NWNulls::LONG;
    IsMystery = NWNulls::BOOL;
    RoundNumber = NWNulls::INT;
}

}  // namespace Quorvel::Games::ShootingGallery
