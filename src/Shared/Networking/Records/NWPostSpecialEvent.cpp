/*
 * Writes the one body shape that several special event requests share, from a table that the reset
 * uses too. Reading it throws.
 */
#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

namespace {

constexpr auto kNWPostSpecialEventFields = std::tuple{
    Wire(&NWPostSpecialEvent::EventId, "eventId"),         Wire(&NWPostSpecialEvent::Claimant, "claimant"),
    Wire(&NWPostSpecialEvent::InviteCode, "inviteCode"),   Wire(&NWPostSpecialEvent::Validate, "validate"),
    Wire(&NWPostSpecialEvent::OriginalURL, "originalURL"),
};

}  // namespace

void NWPostSpecialEvent::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWPostSpecialEvent.FromJson");
}

JsonObjectRef NWPostSpecialEvent::ToJson() const {
    return FieldTable::Write(*this, kNWPostSpecialEventFields);
}

// Needed when a body is reused: an InviteCode left over from a join would otherwise go out with
// the next request as well.
void NWPostSpecialEvent::ResetState() {
    FieldTable::ResetAll(*this, kNWPostSpecialEventFields);
}

}  // namespace Quorvel::Common::Networking
