/*
 * Writes a request body holding one balance amount; reading throws. The same table serves the
 * reset.
 */
#include "src/Shared/Networking/Records/NWSetUserBalance.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The secondary balance body uses this key as well, so the JSON alone does not tell which balance
// is meant.
constexpr auto kNWSetUserBalanceFields = std::tuple{
    Wire(&NWSetUserBalance::Pennies, "amount"),
};

}  // namespace

void NWSetUserBalance::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetUserBalance.FromJson");
}

JsonObjectRef NWSetUserBalance::ToJson() const {
    return FieldTable::Write(*this, kNWSetUserBalanceFields);
}

void NWSetUserBalance::ResetState() {
    FieldTable::ResetAll(*this, kNWSetUserBalanceFields);
}

}  // namespace Quorvel::Common::Networking
