#pragma once
// NotificationBadge: the small count bubble on a button or tab. It shows a
// number of 1 or more and hides itself otherwise. It either follows the
// local notification service's client-notification counts for one type, or
// is set directly by its owner (NotificationType None).
//
// The component stays on an active holder and shows or hides its `bubble`
// (its own object when none is given), so it registers with the service even
// while there is nothing to show. The start step hides the bubble only when
// nobody has set a value before it: an owner's early Set is kept.

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/Shared/Networking/Records/ClientNotificationType.h"
#include "src/Shared/Services/ILocalNotificationService.h"
#include "src/Shared/Services/INotificationObserver.h"
#include "src/Shared/Services/IProgressTrackerService.h"

namespace Quorvel::Common::Views::Bars {

// A scene component told the client-notification counts; it registers with
// the local notification service when it starts and leaves it when destroyed.
class NotificationObserver : public Engine::Component, public Services::INotificationObserver {
protected:
    void Start() override { OnObserverStart(); }
    void OnDestroy() override;
    // Registers with the service, which calls NotificationsUpdated back at once.
    virtual void OnObserverStart();

private:
    std::shared_ptr<Services::ILocalNotificationService> registeredWith;
};

class NotificationBadge : public NotificationObserver, public Services::INotificationBadge {
public:
    Engine::Ref<Engine::Text> label;
    Engine::Ref<Engine::GameObject> bubble;
    Networking::ClientNotificationType NotificationType = Networking::ClientNotificationType::None;

    void NotificationsUpdated(const Services::ClientNotificationList& notifications) override;
    void Set(int value) override;
    void Set(const std::string& value);

    bool IsShown() const;
    std::string Text() const { return label ? label->GetText() : std::string(); }

protected:
    void OnObserverStart() override;

private:
    Engine::GameObject& Bubble() const;
    bool wasSet = false;
};

}  // namespace Quorvel::Common::Views::Bars
