#pragma once
// LocalNotificationService: the current client-notification list, replaced
// by each user record that carries one (a record without a list keeps the
// previous one). The list is the service's own copy: a local correction does
// not write into the stored user record, and a later user record replaces
// the correction. Main thread only; observers are called synchronously and
// must not register or unregister from inside the call.

#include <vector>

#include "engine/core/Event.h"
#include "src/Shared/Services/ILocalNotificationService.h"

namespace Quorvel::Common::Services {

class LocalNotificationService final : public ILocalNotificationService {
public:
    void Init() override;
    void RegisterObserver(INotificationObserver* observer) override;
    void UnregisterObserver(INotificationObserver* observer) override;
    void SetCountOrRemoveNotificationFor(int count,
                                         Networking::ClientNotificationType notificationType) override;

    const ClientNotificationList& Notifications() const { return notifications; }

    // The user record changed: a record with a client-notification list
    // replaces the current one and tells every observer.
    void HandleCacheNotifications(const Networking::NWUser& oldUser, const Networking::NWUser& newUser);

private:
    void NotifyAll();

    ClientNotificationList notifications = ClientNotificationList::Empty();
    std::vector<INotificationObserver*> observers;
    Engine::Subscription userChange;
};

}  // namespace Quorvel::Common::Services
