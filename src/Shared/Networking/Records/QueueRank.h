#pragma once
// The user's place in the sign-up queue; the reply's "data" is a bare number.

#include <cstdint>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

struct QueueRank : INetworkObject {
    QueueRank() = default;
    explicit QueueRank(std::int32_t rank) : Rank(rank) {}

    void FromJson(const boost::json::value* jsonData) override {
        if (jsonData) Rank = JsonConvert::ToInt32(*jsonData);
    }
    JsonObjectRef ToJson() const override { throw NotImplementedException("QueueRank.ToJson"); }
    void ResetState() override { Rank = -1; }

    std::int32_t Rank = 0;
};

}  // namespace Quorvel::Common::Networking
