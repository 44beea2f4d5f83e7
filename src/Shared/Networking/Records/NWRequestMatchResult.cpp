#include "src/Shared/Networking/Records/NWRequestMatchResult.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

// Read without a has-values test: a "data" that is not an object fails.
void NWRequestMatchResult::FromJson(const boost::json::value* jsonData) {
    const auto& o = X::AsObject(jsonData);
    X::ReadRecord(o, "user", User);
    SessionId = X::ParseString(o, "sessionId");
}

JsonObjectRef NWRequestMatchResult::ToJson() const {
    throw NotImplementedException("NWRequestMatchResult.ToJson");
}

void NWRequestMatchResult::ResetState() {
    User.ResetState();
    SessionId.reset();
}

}  // namespace Quorvel::Common::Networking
