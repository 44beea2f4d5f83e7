/*
 * Fills the event list from a reply that must be an array, and replaces the list as a whole; an
 * empty value leaves it untouched.
 */
#include "src/Shared/Networking/Records/NWHomeSpecialEventsData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWHomeSpecialEventsData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    // Another kind of value is an error that names the kind, whereas NWFeedItems takes it as an
    // empty feed. The throw comes before the assignment, so Events keeps its contents.
    if (!jsonData->is_array()) {
        throw JsonReadException("expected an array of events, got " + JsonConvert::KindOf(*jsonData));
    }
    Events = X::JsonArrayToTypedNWConverter<NWSpecialEvent>(jsonData);
}

JsonObjectRef NWHomeSpecialEventsData::ToJson() const {
    throw NotImplementedException("NWHomeSpecialEventsData.ToJson");
}

void NWHomeSpecialEventsData::ResetState() {
    Events = Quorvel::List<NWSpecialEvent>::Empty();
}

}  // namespace Quorvel::Common::Networking
