/*
 * Reads and resets one power-up entry through a shared field table; writing it throws.
 */
#include "src/Shared/Networking/Records/NWPowerup.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// Quantity is the one member whose key differs from its name: it is read from "qty".
constexpr auto kNWPowerupFields = std::tuple{
    Wire(&NWPowerup::Type, "type"),
    Wire(&NWPowerup::Quantity, "qty"),
    Wire(&NWPowerup::NextAvailableUseTs, "nextAvailableUseTs"),
};

}  // namespace

// There is no early return for an input without values; it goes straight to AsObject.
void NWPowerup::FromJson(const boost::json::value* jsonData) {
    FieldTable::Read(*this, X::AsObject(jsonData), kNWPowerupFields);
}

JsonObjectRef NWPowerup::ToJson() const {
    throw NotImplementedException("NWPowerup.ToJson");
}

void NWPowerup::ResetState() {
    FieldTable::ResetAll(*this, kNWPowerupFields);
}

}  // namespace Quorvel::Common::Networking
