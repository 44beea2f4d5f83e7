/*
 * Builds the feed by passing each array element to NWFeedItem::From, and decides which failures
 * cost one entry and which the whole reply.
 */
#include "src/Shared/Networking/Records/NWFeedItems.h"

#include "engine/core/Log.h"
#include "src/Shared/Networking/INetworkObjectExtension.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Records/InvalidFeedTypeException.h"

namespace Quorvel::Common::Networking {

using X = INetworkObjectExtension;

void NWFeedItems::FromJson(const boost::json::value* jsonData) {
    if (!X::HasValues(jsonData)) return;
    auto items = Quorvel::List<std::shared_ptr<NWFeedItem>>::Empty();
    // A value that passes HasValues but is not an array gives an empty list, not an error.
    if (jsonData->is_array()) {
        const auto& a = jsonData->get_array();
        items.Items().reserve(a.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            try {
                items.Add(NWFeedItem::From(&a[i]));
            } catch (const InvalidFeedTypeException& e) {
                // The index is the position in the JSON array: if the second of three entries is
                // skipped, the log says 1 and the list holds two.
                Engine::Log::WarningF("[NWFeedItems] Skipped feed item {}: {}", i, e.Message());
            } catch (JsonReadException& e) {
                e.PrependIndex(i);
                throw;
            }
        }
    }
    // Assigned only after the loop, so a rethrown error leaves the old list.
    Items = std::move(items);
}

JsonObjectRef NWFeedItems::ToJson() const {
    throw NotImplementedException("NWFeedItems.ToJson");
}

void NWFeedItems::ResetState() {
    Items = Quorvel::List<std::shared_ptr<NWFeedItem>>::Empty();
}

}  // namespace Quorvel::Common::Networking
