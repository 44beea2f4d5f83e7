#include "src/Shared/Networking/Records/NWPostCreateSpecialEvent.h"

#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

void NWPostCreateSpecialEvent::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWPostCreateSpecialEvent.FromJson");
}

JsonObjectRef NWPostCreateSpecialEvent::ToJson() const {
    boost::json::object body;
    body["prize"] = Prize ? boost::json::value(*Prize) : boost::json::value(nullptr);
    body["type"] = Type ? boost::json::value(*Type) : boost::json::value(nullptr);
    return body;
}

void NWPostCreateSpecialEvent::ResetState() {
    Prize.reset();
    Type.reset();
}

}  // namespace Quorvel::Common::Networking
