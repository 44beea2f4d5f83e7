/*
 * Writes the round-timer event as a JSON tree or directly as text, with Type supplying the name
 * and Round the only payload. Reading it back is not supported, and FromJson throws.
 */
#include "src/Shared/Networking/Records/BeginRoundTimerEvent.h"

#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/JsonText.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/NetworkGameEvents.h"

namespace Quorvel::Common::Networking {

std::string BeginRoundTimerEvent::Type() const {
    return EnumToString(NetworkGameEvents::beginRoundTimer);
}

void BeginRoundTimerEvent::FromJson(const boost::json::value*) {
    throw NotImplementedException("BeginRoundTimerEvent.FromJson");
}

JsonObjectRef BeginRoundTimerEvent::ToJson() const {
    boost::json::object data;
    data["round"] = Round;
    boost::json::object event;
    event["type"] = Type();
    // Added after "type" because a Boost.JSON object keeps insertion order, which WriteJson's text
    // follows.
    event["data"] = std::move(data);
    boost::json::object body;
    body["event"] = std::move(event);
    return body;
}

void BeginRoundTimerEvent::ResetState() {
    // The reset value is the shared integer sentinel, not the 0 of a default-constructed event.
    Round = NWNulls::INT;
}

void BeginRoundTimerEvent::WriteJson(std::string& out) const {
    // {"event":{"type":...,"data":{"round":...}}}, in ToJson's order.
    out += "{\"event\":{\"type\":";
    JsonText::AppendString(out, Type());
    out += ",\"data\":{\"round\":";
    // With Round 3 the text ends in "data":{"round":3}}}, the three braces closing data, event and
    // body.
    JsonText::AppendInt(out, Round);
    out += "}}}";
}

}  // namespace Quorvel::Common::Networking
