/*
 * Writes a request body holding one secondary balance amount; reading throws. Writing and
 * resetting share the field table.
 */
#include "src/Shared/Networking/Records/NWSetUserSecondaryBalance.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The key matches that of the primary balance body, so sending the wrong one of the two types
// would give JSON of the same shape.
constexpr auto kNWSetUserSecondaryBalanceFields = std::tuple{
    Wire(&NWSetUserSecondaryBalance::Amount, "amount"),
};

}  // namespace

void NWSetUserSecondaryBalance::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetUserSecondaryBalance.FromJson");
}

JsonObjectRef NWSetUserSecondaryBalance::ToJson() const {
    return FieldTable::Write(*this, kNWSetUserSecondaryBalanceFields);
}

void NWSetUserSecondaryBalance::ResetState() {
    FieldTable::ResetAll(*this, kNWSetUserSecondaryBalanceFields);
}

}  // namespace Quorvel::Common::Networking
