#pragma once
// NotificationsScreen: the three push topics as switches, kept on the server
// as a bit set in the user's profile ("subscribePN"). A tap flips the switch
// at once and sends the new set; the switch takes no tap until the answer. A
// refused change is shown and the switch is put back.

#include <cstdint>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Shell::Account {

enum class PushNotificationTypes : std::int32_t { None = 0, Events = 1, YourTurn = 2, Tips = 4 };

class NotificationsScreen : public Common::Views::ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "NotificationsScreen";

    Engine::Ref<Common::Components::ToggleButton> specialEventsToggle, yourMoveToggle, remindersAndTipsToggle;
    std::int32_t pushNotificationTypes = 0;

    Engine::Task<void> ToggleNotification(Engine::Ref<Common::Components::ToggleButton> button,
                                          PushNotificationTypes topic);

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    std::vector<Engine::Subscription> bindings;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<NotificationsScreen>();
};

}  // namespace Quorvel::Shell::Account
