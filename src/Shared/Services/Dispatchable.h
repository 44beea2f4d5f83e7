#pragma once

namespace Quorvel::Common::Services {

// The base of every event on the bus (see Events.h).
class Dispatchable {
public:
    virtual ~Dispatchable() = default;
};

}  // namespace Quorvel::Common::Services
