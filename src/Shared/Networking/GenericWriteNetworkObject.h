#pragma once
// A free-form body: the sending request fills Payload member by member.
// ToJson hands out the payload itself; ResetState empties it in place.

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

class GenericWriteNetworkObject : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;

    void FromJson(const boost::json::value*) override {}
    boost::json::object ToJson() const override { return Payload; }
    void ResetState() override { Payload.clear(); }

    boost::json::object Payload;
};

}  // namespace Quorvel::Common::Networking
