#pragma once
// ILocalNotificationService: Local notification counts.

namespace Quorvel::Common::Services {

class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;
    virtual void Init() = 0;
};

}  // namespace Quorvel::Common::Services
