/*
 * Reads a goal's icon and action through a two-entry field table, which ResetState uses as well.
 * Nothing here interprets either text, and writing the record throws.
 */
#include "src/Shared/Networking/Records/NWObjectiveClientData.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

constexpr auto kNWObjectiveClientDataFields = std::tuple{
    Wire(&NWObjectiveClientData::Icon, "icon"),
    Wire(&NWObjectiveClientData::Action, "action"),
};

}  // namespace

// An input without values leaves both texts as they were, so call ResetState first when reusing a
// record for another goal.
void NWObjectiveClientData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    FieldTable::Read(*this, X::AsObject(jsonData), kNWObjectiveClientDataFields);
}

JsonObjectRef NWObjectiveClientData::ToJson() const {
    throw NotImplementedException("NWObjectiveClientData.ToJson");
}

void NWObjectiveClientData::ResetState() {
    FieldTable::ResetAll(*this, kNWObjectiveClientDataFields);
}

}  // namespace Quorvel::Common::Networking
