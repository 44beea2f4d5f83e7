#include "src/Shared/Networking/Records/NWOAuthGetKeysResponse.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWOAuthGetKeysResponse::Key::FromJson(const boost::json::value* jsonData) {
    const auto& o = X::AsObject(jsonData);
    Alg = X::ParseString(o, "alg");
    E = X::ParseString(o, "e");
    Kid = X::ParseString(o, "kid");
    Kty = X::ParseString(o, "kty");
    N = X::ParseString(o, "n");
    Use = X::ParseString(o, "use");
}
JsonObjectRef NWOAuthGetKeysResponse::Key::ToJson() const {
    throw NotImplementedException("NWOAuthGetKeysResponse.Key.ToJson");
}
void NWOAuthGetKeysResponse::Key::ResetState() {
    Alg.reset();
    E.reset();
    Kid.reset();
    Kty.reset();
    N.reset();
    Use.reset();
}

void NWOAuthGetKeysResponse::FromJson(const boost::json::value* jsonData) {
    Keys = Quorvel::List<Key>::Empty();
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    if (!X::Member(o, "keys")) return;
    Keys = X::TypedList<Key>(o, "keys");
}
JsonObjectRef NWOAuthGetKeysResponse::ToJson() const {
    throw NotImplementedException("NWOAuthGetKeysResponse.ToJson");
}

}  // namespace Quorvel::Common::Networking
