#include "src/Shared/Networking/Records/NWCreateInviteURLResult.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

// Read without a has-values test: a "data" that is not an object fails.
void NWCreateInviteURLResult::FromJson(const boost::json::value* jsonData) {
    URL = INetworkObjectExtension::ParseString(jsonData, "url");
}

JsonObjectRef NWCreateInviteURLResult::ToJson() const {
    throw NotImplementedException("NWCreateInviteURLResult.ToJson");
}

}  // namespace Quorvel::Common::Networking
