/*
 * Writes a request body with a power-up type and its quantity; reading throws. Writing and
 * resetting follow the same table.
 */
#include "src/Shared/Networking/Records/NWSetUserPowerUp.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// Type goes out as text, not as an enum, so nothing here checks that it names a known power-up.
constexpr auto kNWSetUserPowerUpFields = std::tuple{
    Wire(&NWSetUserPowerUp::Quantity, "quantity"),
    Wire(&NWSetUserPowerUp::Type, "type"),
};

}  // namespace

void NWSetUserPowerUp::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetUserPowerUp.FromJson");
}

JsonObjectRef NWSetUserPowerUp::ToJson() const {
    return FieldTable::Write(*this, kNWSetUserPowerUpFields);
}

void NWSetUserPowerUp::ResetState() {
    FieldTable::ResetAll(*this, kNWSetUserPowerUpFields);
}

}  // namespace Quorvel::Common::Networking
