/*
 * Writes the event that reports a shown result, either as a JSON tree through ToJson or as text
 * through WriteJson. Both take the type name from Type, and FromJson throws because the event is
 * only sent.
 */
#include "src/Shared/Networking/Records/AckResultEvent.h"

#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/JsonText.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/NetworkGameEvents.h"

namespace Quorvel::Common::Networking {

std::string AckResultEvent::Type() const {
    return EnumToString(NetworkGameEvents::ackResult);
}

void AckResultEvent::FromJson(const boost::json::value*) {
    throw NotImplementedException("AckResultEvent.FromJson");
}

JsonObjectRef AckResultEvent::ToJson() const {
    boost::json::object event;
    event["type"] = Type();
    boost::json::object body;
    body["event"] = std::move(event);
    return body;
}

// Appends to out without clearing it. The shape is spelled out separately from ToJson, so change
// both together.
void AckResultEvent::WriteJson(std::string& out) const {
    // {"event":{"type":...}}, as ToJson.
    out += "{\"event\":{\"type\":";
    JsonText::AppendString(out, Type());
    out += "}}";
}

}  // namespace Quorvel::Common::Networking
