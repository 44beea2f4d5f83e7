#include "src/Shared/Networking/Records/NWMatchRequest.h"

#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

void NWMatchRequest::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWMatchRequest.FromJson");
}

JsonObjectRef NWMatchRequest::ToJson() const {
    auto text = [](const std::optional<std::string>& t) {
        return t ? boost::json::value(*t) : boost::json::value(nullptr);
    };
    boost::json::object body;
    body["type"] = EnumToString(PlaySessionType);
    body["level"] = Level;
    body["username"] = text(Username);
    body["strictMatching"] = StrictMatching;
    body["botsOnly"] = BotsOnly;
    body["gameType"] = text(GameType);
    return body;
}

}  // namespace Quorvel::Common::Networking
