/*
 * Feeds a count bubble from two sides: notification lists pushed by the service, and values set by
 * an owner. Both end in the string form of Set, which alone records that a value was given and
 * switches the bubble.
 */
#include "src/Shared/Views/Bars/NotificationBadge.h"

#include <limits>

#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Views::Bars {

using Networking::ClientNotificationType;

void NotificationObserver::OnObserverStart() {
    registeredWith = Services::ServiceLocator::Get<Services::ILocalNotificationService>();
    if (registeredWith) registeredWith->RegisterObserver(this);
}

void NotificationObserver::OnDestroy() {
    // The service keeps a plain pointer: leave the one registered with.
    if (registeredWith) registeredWith->UnregisterObserver(this);
    registeredWith.reset();
}

void NotificationBadge::OnObserverStart() {
    // Hiding comes before registering, because registration calls NotificationsUpdated back at
    // once and that result must stand.
    if (!wasSet) Bubble().SetActive(false);
    NotificationObserver::OnObserverStart();
}

void NotificationBadge::NotificationsUpdated(const Services::ClientNotificationList& notifications) {
    if (NotificationType == ClientNotificationType::None) return;
    const int wanted = static_cast<int>(NotificationType);
    long long sum = 0;
    for (const auto& entry : notifications) {
        if (!entry) continue;
        const int type = static_cast<int>(entry->NotificationType);
        // An entry counts when all its type bits lie within the wanted ones: with 6 wanted, types
        // 2 and 6 count and type 3 does not.
        if ((type & wanted) == type) sum += entry->Count;
    }
    Set(sum > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(sum));
}

void NotificationBadge::Set(int value) {
    // Zero and negative counts become the empty string, which hides the bubble.
    Set(value < 1 ? std::string() : std::to_string(value));
}

void NotificationBadge::Set(const std::string& value) {
    wasSet = true;
    if (value.empty()) {
        // The label keeps its last text while hidden, so Text() alone does not tell whether a
        // count is on show.
        Bubble().SetActive(false);
        return;
    }
    Bubble().SetActive(true);
    if (label) label->SetText(value);
}

bool NotificationBadge::IsShown() const {
    return Bubble().ActiveSelf();
}

Engine::GameObject& NotificationBadge::Bubble() const {
    return bubble ? *bubble.Get() : GetGameObject();
}

}  // namespace Quorvel::Common::Views::Bars
