#pragma once
// One entry of the activity feed. Feed items are objects shared by reference
// in a small class tree: a user item (NWUserFeedItem) with a winnings item
// and a special-event item beneath it. From() makes the right kind for a
// JSON item; ToJson is not implemented for any of them.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Records/FeedType.h"

namespace Quorvel::Common::Networking {

class NWFeedItem : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;

    // The item for a JSON token: none for an absent or empty token; throws
    // InvalidFeedTypeException when "type" is neither winnings nor adhoc.
    static std::shared_ptr<NWFeedItem> From(const boost::json::value* token);

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const final;
    void ResetState() override;

    FeedType Type = FeedType::unknown;
    std::optional<std::string> FeedId;
    Engine::DateTime Timestamp = NWNulls::DATETIME;
};

}  // namespace Quorvel::Common::Networking
