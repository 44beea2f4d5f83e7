#include "src/Shared/Networking/Records/AckResultEvent.h"

#include "src/Shared/Networking/EnumTraits.h"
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

}  // namespace Quorvel::Common::Networking
