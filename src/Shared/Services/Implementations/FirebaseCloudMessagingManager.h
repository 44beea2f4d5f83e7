#pragma once
// FirebaseCloudMessagingManager: push notifications. The desktop has no push
// service, so the permission is never granted and no token is registered.

#include "src/Shared/Services/IPushNoteService.h"

namespace Quorvel::Common::Services {

class FirebaseCloudMessagingManager final : public IPushNoteService {
public:
    Engine::Task<bool> IsAuthorized() override { co_return false; }
    void Init() override {}
    void RetrieveToken() override {}
};

}  // namespace Quorvel::Common::Services
