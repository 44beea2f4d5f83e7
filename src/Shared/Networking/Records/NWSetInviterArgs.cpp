/*
 * Writes a request body with the inviter as its one field; reading throws. Writing and resetting
 * share the field table.
 */
#include "src/Shared/Networking/Records/NWSetInviterArgs.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The key is fixed here as text, so it must change together with what the server expects, not with
// the member name.
constexpr auto kNWSetInviterArgsFields = std::tuple{
    Wire(&NWSetInviterArgs::Inviter, "inviter"),
};

}  // namespace

void NWSetInviterArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetInviterArgs.FromJson");
}

JsonObjectRef NWSetInviterArgs::ToJson() const {
    return FieldTable::Write(*this, kNWSetInviterArgsFields);
}

void NWSetInviterArgs::ResetState() {
    FieldTable::ResetAll(*this, kNWSetInviterArgsFields);
}

}  // namespace Quorvel::Common::Networking
