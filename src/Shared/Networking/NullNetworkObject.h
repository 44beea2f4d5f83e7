#pragma once
// The empty body ({}) of a request that sends nothing, and the reply type of a
// request whose answer is ignored (an object shared by reference: the envelope
// converter yields no record for it).

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

class NullNetworkObject : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;

    void FromJson(const boost::json::value*) override {}
    JsonObjectRef ToJson() const override { return {}; }
    void ResetState() override {}
};

}  // namespace Quorvel::Common::Networking
