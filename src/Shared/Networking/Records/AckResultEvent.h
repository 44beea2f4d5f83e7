#pragma once
// The client has shown the match's result. Written as {"event": {"type": "ackResult"}}.

#include "src/Shared/Networking/Records/INWGameEvent.h"

namespace Quorvel::Common::Networking {

struct AckResultEvent : INWGameEvent {
    std::string Type() const override;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void WriteJson(std::string& out) const override;
    void ResetState() override {}
};

}  // namespace Quorvel::Common::Networking
