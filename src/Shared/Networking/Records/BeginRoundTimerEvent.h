#pragma once
// The client has started the timer of a round. Written as
// {"event": {"type": "beginRoundTimer", "data": {"round": Round}}}.

#include <cstdint>

#include "src/Shared/Networking/Records/INWGameEvent.h"

namespace Quorvel::Common::Networking {

struct BeginRoundTimerEvent : INWGameEvent {
    BeginRoundTimerEvent() = default;
    explicit BeginRoundTimerEvent(std::int32_t round) : Round(round) {}

    std::string Type() const override;
    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void WriteJson(std::string& out) const override;
    void ResetState() override;

    std::int32_t Round = 0;
};

}  // namespace Quorvel::Common::Networking
