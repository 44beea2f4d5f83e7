#pragma once
// The client has loaded the match. Written as {"event": {"type": "finishedLoading"}}.

#include "src/Shared/Networking/Records/INWGameEvent.h"

namespace Quorvel::Common::Networking {

struct GameLoadedEvent : INWGameEvent {
    std::string Type() const override;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void WriteJson(std::string& out) const override;
    void ResetState() override {}
};

}  // namespace Quorvel::Common::Networking
