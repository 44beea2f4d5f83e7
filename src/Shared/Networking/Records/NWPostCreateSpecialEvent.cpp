/*
 * Writes the prize and the kind of a new private tournament as a JSON body, using one table for
 * both writing and resetting. Reading throws.
 */
#include "src/Shared/Networking/Records/NWPostCreateSpecialEvent.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

namespace {

constexpr auto kNWPostCreateSpecialEventFields = std::tuple{
    Wire(&NWPostCreateSpecialEvent::Prize, "prize"),
    Wire(&NWPostCreateSpecialEvent::Type, "type"),
};

}  // namespace

void NWPostCreateSpecialEvent::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWPostCreateSpecialEvent.FromJson");
}

// Neither field is checked here, so the caller must set both before sending.
JsonObjectRef NWPostCreateSpecialEvent::ToJson() const {
    return FieldTable::Write(*this, kNWPostCreateSpecialEventFields);
}

void NWPostCreateSpecialEvent::ResetState() {
    FieldTable::ResetAll(*this, kNWPostCreateSpecialEventFields);
}

}  // namespace Quorvel::Common::Networking
