/*
 * Turns a match request into its JSON body through a single field table that pairs each member
 * with its key. Nothing is read back: FromJson throws.
 */
#include "src/Shared/Networking/Records/NWMatchRequest.h"

#include "src/Shared/Networking/FieldTable.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

namespace {

// Written only; ResetState leaves every field as it is.
constexpr auto kNWMatchRequestFields = std::tuple{
    Wire(&NWMatchRequest::PlaySessionType, "type"), Wire(&NWMatchRequest::Level, "level"),
    Wire(&NWMatchRequest::Username, "username"),    Wire(&NWMatchRequest::StrictMatching, "strictMatching"),
    Wire(&NWMatchRequest::BotsOnly, "botsOnly"),    Wire(&NWMatchRequest::GameType, "gameType"),
};

}  // namespace

void NWMatchRequest::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWMatchRequest.FromJson");
}

// The table alone decides what is sent, so a new option needs a Wire entry as well as a member.
// PlaySessionType goes out as "type", GameType as "gameType".
JsonObjectRef NWMatchRequest::ToJson() const {
    return FieldTable::Write(*this, kNWMatchRequestFields);
}

}  // namespace Quorvel::Common::Networking
