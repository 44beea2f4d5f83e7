#pragma once
// The player's answer to a round, the body of the answer request:
// {"answer": {"round": RoundNumber, "data": Answer}}. Only written.

#include <cstdint>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWGameAnswer : INetworkObject {
    NWGameAnswer() = default;
    NWGameAnswer(std::int32_t roundNumber, std::int32_t answer) : Answer(answer), RoundNumber(roundNumber) {}

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::int32_t Answer = 0;
    std::int32_t RoundNumber = 0;
};

}  // namespace Quorvel::Common::Networking
