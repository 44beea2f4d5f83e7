#include "src/Shared/Networking/Records/NWPushNoteToken.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWPushNoteToken::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWPushNoteToken.FromJson");
}

JsonObjectRef NWPushNoteToken::ToJson() const {
    boost::json::object o;
    o["deviceToken"] = PushNoteToken ? boost::json::value(*PushNoteToken) : boost::json::value(nullptr);
    return o;
}

void NWPushNoteToken::ResetState() {
    PushNoteToken.reset();
}

}  // namespace Quorvel::Common::Networking
