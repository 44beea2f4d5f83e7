/*
 * Builds the request body by hand from three fields; reading throws.
 */
#include "src/Shared/Networking/Records/NWSetBotDisabledState.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWSetBotDisabledState::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWSetBotDisabledState.FromJson");
}

JsonObjectRef NWSetBotDisabledState::ToJson() const {
    boost::json::object o;
    // An unset phone is written as an explicit null, and so is an unset game id below, so the body
    // has the same three keys whatever is set.
    o["phone"] = Phone ? boost::json::value(*Phone) : boost::json::value(nullptr);
    o["botPlayDisabled"] = BotPlayDisabled;
    o["gameId"] = GameId ? boost::json::value(*GameId) : boost::json::value(nullptr);
    return o;
}

void NWSetBotDisabledState::ResetState() {}

}  // namespace Quorvel::Common::Networking
