#include "src/Shared/Networking/Records/NWObjectiveClientData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWObjectiveClientData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Icon = X::ParseString(o, "icon");
    Action = X::ParseString(o, "action");
}

JsonObjectRef NWObjectiveClientData::ToJson() const {
    throw NotImplementedException("NWObjectiveClientData.ToJson");
}

void NWObjectiveClientData::ResetState() {
    Icon.reset();
    Action.reset();
}

}  // namespace Quorvel::Common::Networking
