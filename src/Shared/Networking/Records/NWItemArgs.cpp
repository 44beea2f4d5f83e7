/*
 * Writes the request body that names one item type, from a field table the reset uses too; reading
 * is refused.
 */
#include "src/Shared/Networking/Records/NWItemArgs.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// The same key that NWItem and NWItemDefinition read their ItemType from, so both sides must stay
// in step.
constexpr auto kNWItemArgsFields = std::tuple{
    Wire(&NWItemArgs::ItemType, "itemType"),
};

}  // namespace

void NWItemArgs::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWItemArgs.FromJson");
}

JsonObjectRef NWItemArgs::ToJson() const {
    return FieldTable::Write(*this, kNWItemArgsFields);
}

void NWItemArgs::ResetState() {
    FieldTable::ResetAll(*this, kNWItemArgsFields);
}

}  // namespace Quorvel::Common::Networking
