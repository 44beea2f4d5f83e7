#pragma once
// An event the client posts during a match. Its body is
// {"event": {"type": Type(), ...}}; events are only written.

#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

class INWGameEvent : public INetworkObject {
public:
    // The name of the matching NetworkGameEvents member.
    virtual std::string Type() const = 0;

protected:
    INWGameEvent() = default;
    INWGameEvent(const INWGameEvent&) = default;
    INWGameEvent& operator=(const INWGameEvent&) = default;
};

}  // namespace Quorvel::Common::Networking
