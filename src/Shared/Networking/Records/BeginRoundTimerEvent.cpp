#include "src/Shared/Networking/Records/BeginRoundTimerEvent.h"

#include "src/Shared/Networking/EnumTraits.h"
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
    event["data"] = std::move(data);
    boost::json::object body;
    body["event"] = std::move(event);
    return body;
}

void BeginRoundTimerEvent::ResetState() {
    Round = NWNulls::INT;
}

}  // namespace Quorvel::Common::Networking
