/*
 * Keeps a private list of notifications and pushes it to the registered observers on each change.
 * The list is replaced when a user change brings notifications, and
 * SetCountOrRemoveNotificationFor edits it in between; such local edits last only until the next
 * replacement.
 */
#include "src/Shared/Services/Implementations/LocalNotificationService.h"

#include <algorithm>

#include "src/Shared/Services/StateData.h"

namespace Quorvel::Common::Services {

using Networking::NWUser;

void LocalNotificationService::Init() {
    userChange = StateData::OnLastUserChange().Add(
        [this](const NWUser& oldUser, const NWUser& newUser) { HandleCacheNotifications(oldUser, newUser); });
}

// A user without a notification list leaves the current one in place, and observers are not
// called.
void LocalNotificationService::HandleCacheNotifications(const NWUser&, const NWUser& newUser) {
    if (!newUser.ClientNotifications) return;
    // Entries are copied too: they are shared objects of the user record.
    auto copy = ClientNotificationList::Empty();
    for (const auto& entry : newUser.ClientNotifications) {
        if (entry) copy.Add(std::make_shared<NWUser::NWClientNotifications>(*entry));
    }
    notifications = std::move(copy);
    NotifyAll();
}

// Registering twice adds no second entry, but the current list is delivered each time, so a new
// observer need not wait for a change. The pointer is not owned: unregister before the observer is
// destroyed.
void LocalNotificationService::RegisterObserver(INotificationObserver* observer) {
    if (!observer) return;
    if (std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
    observer->NotificationsUpdated(notifications);
}

void LocalNotificationService::UnregisterObserver(INotificationObserver* observer) {
    std::erase(observers, observer);
}

// A count below 1 removes the type. Starting without an entry, a count of 3 appends one, a later 5
// overwrites it in place, and 0 erases it.
void LocalNotificationService::SetCountOrRemoveNotificationFor(
    int count, Networking::ClientNotificationType notificationType) {
    auto& items = notifications.Items();
    if (count < 1) {
        std::erase_if(items, [&](const auto& n) { return n && n->NotificationType == notificationType; });
    } else {
        auto it = std::find_if(items.begin(), items.end(),
                               [&](const auto& n) { return n && n->NotificationType == notificationType; });
        if (it != items.end()) {
            (*it)->Count = count;
        } else {
            auto made = std::make_shared<NWUser::NWClientNotifications>();
            made->NotificationType = notificationType;
            made->Count = count;
            items.push_back(std::move(made));
        }
    }
    NotifyAll();
}

void LocalNotificationService::NotifyAll() {
    for (auto* observer : observers) observer->NotificationsUpdated(notifications);
}

}  // namespace Quorvel::Common::Services
