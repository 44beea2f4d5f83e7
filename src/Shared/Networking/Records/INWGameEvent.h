#pragma once
// An event the client posts during a match. Its body is
// {"event": {"type": Type(), ...}}; events are only written.

#include <boost/json/serialize.hpp>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

class INWGameEvent : public INetworkObject {
public:
    // The name of the matching NetworkGameEvents member.
    virtual std::string Type() const = 0;
    // Appends the body to `out`, the same bytes as ToJson's compact text.
    // This default writes ToJson; the match's events write theirs directly,
    // so a warm event's body needs no JSON objects.
    virtual void WriteJson(std::string& out) const { out += boost::json::serialize(ToJson()); }

protected:
    INWGameEvent() = default;
    INWGameEvent(const INWGameEvent&) = default;
    INWGameEvent& operator=(const INWGameEvent&) = default;
};

}  // namespace Quorvel::Common::Networking
