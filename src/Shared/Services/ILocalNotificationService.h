#pragma once
// ILocalNotificationService: the counts behind the red badges (unclaimed
// goals and the like), taken from each user record's client notifications
// and correctable locally; observers follow every change at once.

#include "src/Shared/Networking/Records/ClientNotificationType.h"
#include "src/Shared/Services/INotificationObserver.h"

namespace Quorvel::Common::Services {

class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;
    // Follows the stored user record.
    virtual void Init() = 0;
    // Registers once (again: no second registration) and tells the observer
    // the current list at once either way. An observer unregisters before it
    // is destroyed.
    virtual void RegisterObserver(INotificationObserver* observer) = 0;
    virtual void UnregisterObserver(INotificationObserver* observer) = 0;
    // Below 1 removes every entry of the type; else sets the first entry of
    // the type (or appends one). Observers are told either way.
    virtual void SetCountOrRemoveNotificationFor(int count,
                                                 Networking::ClientNotificationType notificationType) = 0;
};

}  // namespace Quorvel::Common::Services
