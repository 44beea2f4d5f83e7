#include "src/Shared/Networking/Records/NWPostSpecialEvent.h"

#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

namespace {

boost::json::value TextOrNull(const std::optional<std::string>& text) {
    return text ? boost::json::value(*text) : boost::json::value(nullptr);
}

}  // namespace

void NWPostSpecialEvent::FromJson(const boost::json::value*) {
    throw NotImplementedException("NWPostSpecialEvent.FromJson");
}

JsonObjectRef NWPostSpecialEvent::ToJson() const {
    boost::json::object body;
    body["eventId"] = TextOrNull(EventId);
    body["claimant"] = TextOrNull(Claimant);
    body["inviteCode"] = TextOrNull(InviteCode);
    body["validate"] = Validate;
    body["originalURL"] = TextOrNull(OriginalURL);
    return body;
}

void NWPostSpecialEvent::ResetState() {
    EventId.reset();
    Claimant.reset();
    InviteCode.reset();
    Validate = false;
    OriginalURL.reset();
}

}  // namespace Quorvel::Common::Networking
