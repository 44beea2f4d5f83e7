/*
 * Builds the one-key body that names a match session; reading one throws.
 */
#include "src/Shared/Networking/Records/NWMatchArg.h"

#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

void NWMatchArg::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWMatchArg.FromJson");
}

JsonObjectRef NWMatchArg::ToJson() const {
    boost::json::object body;
    // An unset id still sends the key, as {"sessionId": null}, rather than an empty object.
    body["sessionId"] = SessionId ? boost::json::value(*SessionId) : boost::json::value(nullptr);
    return body;
}

}  // namespace Quorvel::Common::Networking
