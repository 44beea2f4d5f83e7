#pragma once
// A value record with no fields: the empty body {} and a reply whose content
// is not used.

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWEmptyPayload : INetworkObject {
    static constexpr bool IGNORES_REPLY_DATA = true;  // FromJson reads nothing
    void FromJson(const boost::json::value*) override {}
    JsonObjectRef ToJson() const override { return {}; }
    void ResetState() override {}
};

}  // namespace Quorvel::Common::Networking
