/*
 * Writes the event that reports a loaded match, as a JSON tree through ToJson or as text through
 * WriteJson. Type gives both the same name, and FromJson throws because the event is only sent.
 */
#include "src/Shared/Networking/Records/GameLoadedEvent.h"

#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/JsonText.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/NetworkGameEvents.h"

namespace Quorvel::Common::Networking {

std::string GameLoadedEvent::Type() const {
    return EnumToString(NetworkGameEvents::finishedLoading);
}

void GameLoadedEvent::FromJson(const boost::json::value*) {
    throw NotImplementedException("GameLoadedEvent.FromJson");
}

JsonObjectRef GameLoadedEvent::ToJson() const {
    boost::json::object event;
    event["type"] = Type();
    boost::json::object body;
    body["event"] = std::move(event);
    return body;
}

void GameLoadedEvent::WriteJson(std::string& out) const {
    // {"event":{"type":...}}, as ToJson.
    out += "{\"event\":{\"type\":";
    // The literals around this call hold no quotes for the value, so AppendString has to supply
    // them.
    JsonText::AppendString(out, Type());
    out += "}}";
}

}  // namespace Quorvel::Common::Networking
