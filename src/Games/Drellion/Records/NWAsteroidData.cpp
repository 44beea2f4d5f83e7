#include "src/Games/Drellion/Records/NWAsteroidData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::AsteroidGame {

using namespace ::Quorvel::Common::Networking;

void NWAsteroidData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Type = X::ParseString(o, "type");
    Value = X::ParseLong(o, "value");
    IsYours = X::ParseBool(o, "isYours");
}

JsonObjectRef NWAsteroidData::ToJson() const {
    throw NotImplementedException("NWAsteroidData.ToJson");
}

void NWAsteroidData::ResetState() {
    Type = NWNulls::STRING;
    Value = NWNulls::LONG;
    IsYours = NWNulls::BOOL;
}

}  // namespace Quorvel::Games::AsteroidGame
