/*
 * Splits the events reply into its three lists, all read through one helper that adds the list's
 * key to the path of a read error. Data is only read here: ToJson throws.
 */
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"

#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

namespace {

// Caught by reference and rethrown with a bare throw, so the key stays on the same exception.
Quorvel::List<NWSpecialEvent> ReadEvents(const boost::json::object& o, std::string_view key) {
    try {
        return X::JsonArrayToTypedNWConverter<NWSpecialEvent>(o.if_contains(key));
    } catch (JsonReadException& e) {
        e.PrependKey(key);
        throw;
    }
}

}  // namespace

// Lists are assigned one by one: if "next" fails, Current is already new and Last still old.
void NWSpecialEventsData::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    const auto& o = X::AsObject(jsonData);
    Current = ReadEvents(o, "current");
    Next = ReadEvents(o, "next");
    Last = ReadEvents(o, "last");
}

JsonObjectRef NWSpecialEventsData::ToJson() const {
    throw NotImplementedException("NWSpecialEventsData.ToJson");
}

void NWSpecialEventsData::ResetState() {
    Current = Quorvel::List<NWSpecialEvent>::Empty();
    Next = Quorvel::List<NWSpecialEvent>::Empty();
    Last = Quorvel::List<NWSpecialEvent>::Empty();
}

}  // namespace Quorvel::Common::Networking
