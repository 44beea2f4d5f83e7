/*
 * Shows three notification topics as switches and saves each change to the server. The topics
 * share one bit mask, pushNotificationTypes, which OnStart loads from the cached user and
 * ToggleNotification updates from the server's reply. A press flips its switch at once, sends the
 * edited profile and, if that fails, flips the switch back and shows the error.
 */
#include "src/Shell/Account/NotificationsScreen.h"

#include <exception>
#include <utility>

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Shell::Account {

using Common::StateData;
using Common::Services::ServiceLocator;
namespace Net = Common::Networking;
using Common::Components::ToggleButton;

void NotificationsScreen::OnStart() {
    ScreenView<>::OnStart();
    SetTitleText("Notifications");
    pushNotificationTypes = StateData::LastUser().Profile.SubscribePN;
    Engine::Ref<NotificationsScreen> self(this);
    for (auto [toggle, topic] : {std::pair{specialEventsToggle, PushNotificationTypes::Events},
                                 std::pair{yourMoveToggle, PushNotificationTypes::YourTurn},
                                 std::pair{remindersAndTipsToggle, PushNotificationTypes::Tips}}) {
        if (!toggle) continue;
        // A switch is on when its topic's bit is set: with a mask of 5, a topic of value 4 is on
        // and one of value 2 is off.
        toggle->SetSelected((pushNotificationTypes & static_cast<std::int32_t>(topic)) != 0, true);
        bindings.push_back(toggle->OnClick().Add([self, toggle, topic] {
            if (self) Engine::Spawn(self->ToggleNotification(toggle, topic));
        }));
    }
}

Engine::Task<void> NotificationsScreen::ToggleNotification(Engine::Ref<ToggleButton> button,
                                                           PushNotificationTypes topic) {
    // A switch is disabled while its request runs, so a second press on it ends here.
    if (!button || !button->Enabled()) co_return;
    Engine::Ref<NotificationsScreen> self(this);
    const bool before = button->Selected;
    button->SetSelected(!before, false);
    button->SetEnabled(false);
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        // The request takes both the record as it was and the edited one, so the copy is made
        // before the change.
        const Net::NWUser last = StateData::LastUser();
        Net::NWUser edited = last;
        // XOR flips this topic's bit and leaves the others alone: 5 with topic 2 gives 7, and 7
        // with topic 2 gives 5.
        edited.Profile.SubscribePN = pushNotificationTypes ^ static_cast<std::int32_t>(topic);
        auto user =
            co_await api->ExecuteRequest(std::make_shared<Net::Requests::UpdateUserRequest>(last, edited),
                                         "ToggleNotification", __FILE__, __LINE__);
        StateData::SetLastUser(user);
        // The mask follows the server's answer, not the value that was sent.
        if (self) pushNotificationTypes = user.Profile.SubscribePN;
    } catch (...) {
        // Kept for later because a coroutine cannot co_await inside a catch handler, and ShowError
        // is awaited.
        failure = std::current_exception();
    }
    if (failure && self) {
        bool cancelled = false;
        try {
            std::rethrow_exception(failure);
        } catch (const Engine::OperationCanceledException&) {
            cancelled = true;
        } catch (const std::exception& e) {
            logger.Error("Could not update the user's notification setting: ", e);
        } catch (...) {
            logger.Error("Could not update the user's notification setting: an unknown failure");
        }
        if (!cancelled) {
            // The switch shows what the server holds again.
            if (button) button->SetSelected(before, false);
            if (auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>())
                co_await dialogs->ShowError(failure);
        }
    }
    // Reached after success, a reported failure and a cancellation alike, so the switch can be
    // used again.
    if (button) button->SetEnabled(true);
}

void NotificationsScreen::OnTeardown() {
    bindings.clear();
    for (auto& toggle : {specialEventsToggle, yourMoveToggle, remindersAndTipsToggle})
        if (toggle) toggle->RemoveAllListeners();
    ScreenView<>::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
