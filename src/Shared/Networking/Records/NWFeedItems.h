#pragma once
// The activity feed; the reply's "data" is itself the array of items. An
// empty item gives a null entry. An item of a kind the client does not know
// is left out with a warning, so one new kind on the server does not blank
// the whole feed.

#include <memory>

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWFeedItem.h"

namespace Quorvel::Common::Networking {

struct NWFeedItems : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    Quorvel::List<std::shared_ptr<NWFeedItem>> Items;
};

}  // namespace Quorvel::Common::Networking
