/*
 * Reads the identity provider's key set: the outer record finds the "keys" array and builds a
 * typed list, whose entries are of the nested Key type with a field table of its own. Neither
 * record can be written.
 */
#include "src/Shared/Networking/Records/NWOAuthGetKeysResponse.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto kKeyFields = std::tuple{
    Wire(&NWOAuthGetKeysResponse::Key::Alg, "alg"), Wire(&NWOAuthGetKeysResponse::Key::E, "e"),
    Wire(&NWOAuthGetKeysResponse::Key::Kid, "kid"), Wire(&NWOAuthGetKeysResponse::Key::Kty, "kty"),
    Wire(&NWOAuthGetKeysResponse::Key::N, "n"),     Wire(&NWOAuthGetKeysResponse::Key::Use, "use"),
};

}  // namespace

// Unlike the outer FromJson, this has no early return: the entry goes straight to AsObject.
void NWOAuthGetKeysResponse::Key::FromJson(const boost::json::value* jsonData) {
    FieldTable::Read(*this, X::AsObject(jsonData), kKeyFields);
}
JsonObjectRef NWOAuthGetKeysResponse::Key::ToJson() const {
    throw NotImplementedException("NWOAuthGetKeysResponse.Key.ToJson");
}
void NWOAuthGetKeysResponse::Key::ResetState() {
    FieldTable::ResetAll(*this, kKeyFields);
}

void NWOAuthGetKeysResponse::FromJson(const boost::json::value* jsonData) {
    // Emptied before any check, so a reply without values or without "keys" leaves no keys from an
    // earlier reply behind. The same holds if the conversion below throws.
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
