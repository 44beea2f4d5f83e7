#pragma once
// The home screen's events; the reply's "data" is itself the array of events.

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"

namespace Quorvel::Common::Networking {

struct NWHomeSpecialEventsData : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    Quorvel::List<NWSpecialEvent> Events;
};

}  // namespace Quorvel::Common::Networking
