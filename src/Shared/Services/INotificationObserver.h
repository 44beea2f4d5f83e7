#pragma once
// INotificationObserver: told the current client-notification counts
// whenever they change (a notification badge is one).

#include <memory>

#include "src/Shared/List.h"
#include "src/Shared/Networking/Records/NWUser.h"

namespace Quorvel::Common::Services {

using ClientNotificationList = Quorvel::List<std::shared_ptr<Networking::NWUser::NWClientNotifications>>;

class INotificationObserver {
public:
    virtual ~INotificationObserver() = default;
    virtual void NotificationsUpdated(const ClientNotificationList& notifications) = 0;
};

}  // namespace Quorvel::Common::Services
