#include "src/Shared/Networking/Records/NWItemArgs.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWItemArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWItemArgs.FromJson");
}

JsonObjectRef NWItemArgs::ToJson() const {
    boost::json::object o;
    o["itemType"] = ItemType ? boost::json::value(*ItemType) : boost::json::value(nullptr);
    return o;
}

void NWItemArgs::ResetState() {
    ItemType.reset();
}

}  // namespace Quorvel::Common::Networking
