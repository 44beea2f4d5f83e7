#pragma once
// The number of users playing now; the reply's "data" is a bare number.

#include <cstdint>

#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/JsonConvert.h"
#include "src/Shared/Networking/NotImplementedException.h"

namespace Quorvel::Common::Networking {

struct ActiveUsersCount : INetworkObject {
    ActiveUsersCount() = default;
    explicit ActiveUsersCount(std::int32_t count) : Count(count) {}

    void FromJson(const boost::json::value* jsonData) override {
        if (jsonData) Count = JsonConvert::ToInt32(*jsonData);
    }
    JsonObjectRef ToJson() const override { throw NotImplementedException("ActiveUsersCount.ToJson"); }
    void ResetState() override { Count = -1; }

    std::int32_t Count = 0;
};

}  // namespace Quorvel::Common::Networking
