#pragma once
// A free-form body: the sending request fills Payload member by member.
// ToJson hands out the payload itself; ResetState empties it in place.

#include <memory>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

class GenericWriteNetworkObject : public INetworkObject {
public:
    static constexpr bool REFERENCE_TYPE = true;

    GenericWriteNetworkObject() = default;
    // A copy is another handle on the same payload, as for any shared object.
    GenericWriteNetworkObject(const GenericWriteNetworkObject& other)
        : INetworkObject(other), payload_(other.payload_) {}
    GenericWriteNetworkObject& operator=(const GenericWriteNetworkObject&) = delete;

    void FromJson(const boost::json::value*) override {}
    JsonObjectRef ToJson() const override { return JsonObjectRef(payload_); }
    void ResetState() override { Payload.clear(); }

private:
    std::shared_ptr<boost::json::object> payload_ = std::make_shared<boost::json::object>();

public:
    // The body's members; ToJson hands out this very object.
    boost::json::object& Payload = *payload_;
};

}  // namespace Quorvel::Common::Networking
