#pragma once
// LocalNotificationService: Local notification counts; nothing to set up on the desktop.

#include "src/Shared/Services/ILocalNotificationService.h"

namespace Quorvel::Common::Services {

class LocalNotificationService final : public ILocalNotificationService {
public:
    void Init() override {}
};

}  // namespace Quorvel::Common::Services
