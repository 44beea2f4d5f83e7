#pragma once
// The events screen's lists: the running, the coming and the past events.

#include "src/Shared/List.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/Records/NWSpecialEvent.h"

namespace Quorvel::Common::Networking {

struct NWSpecialEventsData : INetworkObject {
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    Quorvel::List<NWSpecialEvent> Current;
    Quorvel::List<NWSpecialEvent> Next;
    Quorvel::List<NWSpecialEvent> Last;
};

}  // namespace Quorvel::Common::Networking
