#pragma once
// IPushNoteService: push notifications (permission, token registration).

#include "engine/core/Task.h"

namespace Quorvel::Common::Services {

class IPushNoteService {
public:
    virtual ~IPushNoteService() = default;
    virtual Engine::Task<bool> IsAuthorized() = 0;
    virtual void Init() = 0;
    // Returns at once; fetches the device's push token in the background and
    // registers it with the server.
    virtual void RetrieveToken() = 0;
};

}  // namespace Quorvel::Common::Services
