#include "src/Games/Ombrith/Records/NWDeflectionData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Games::Ombrith {

using namespace ::Quorvel::Common::Networking;

void NWDeflectionData::FromJson(const boost::json::value* jsonData) {
    using X = INetworkObjectExtension;
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Lane = X::ParseInt(o, "lane");
    Direction = static_cast<DeflectionDirections>(X::ParseInt(o, "direction"));
}

JsonObjectRef NWDeflectionData::ToJson() const {
    throw NotImplementedException("NWDeflectionData.ToJson");
}

void NWDeflectionData::ResetState() {
    Lane = NWNulls::INT;
    Direction = DeflectionDirections::Left;
}

}  // namespace Quorvel::Games::Ombrith
