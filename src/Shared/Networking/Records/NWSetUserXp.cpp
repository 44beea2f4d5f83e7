/*
 * Writes a request body with the XP value as its one field; reading throws. The field table drives
 * both writing and resetting.
 */
#include "src/Shared/Networking/Records/NWSetUserXp.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// A field added to the struct is not sent until it is listed here.
constexpr auto kNWSetUserXpFields = std::tuple{
    Wire(&NWSetUserXp::Xp, "xp"),
};

}  // namespace

void NWSetUserXp::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetUserXp.FromJson");
}

JsonObjectRef NWSetUserXp::ToJson() const {
    return FieldTable::Write(*this, kNWSetUserXpFields);
}

void NWSetUserXp::ResetState() {
    FieldTable::ResetAll(*this, kNWSetUserXpFields);
}

}  // namespace Quorvel::Common::Networking
