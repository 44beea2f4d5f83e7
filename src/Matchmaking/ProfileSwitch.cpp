/*
 * Turns the toggle at once, sends the changed user, and lets the user that StateData then holds
 * decide the toggle's final state. The arguments are taken by value, so they outlive the waits.
 * After the request the owner is tested before the controls are touched.
 */
#include "src/Matchmaking/ProfileSwitch.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Common::Views {

Engine::Task<std::optional<Networking::NWUser>> ChangeProfileSwitch(Engine::Ref<Engine::Object> owner,
                                                                    Engine::Ref<Components::ToggleButton> toggle,
                                                                    ProfileSwitch setting,
                                                                    std::function<void(bool)> setControlsEnabled,
                                                                    Utils::Logger logger) {
    // Disabling the controls makes the toggle refuse a second click while the first is pending,
    // provided the callback covers the toggle.
    if (!toggle || !toggle->Interactive()) co_return std::nullopt;
    const bool selected = toggle->Selected;
    toggle->SetSelected(!selected, false);
    setControlsEnabled(false);
    std::exception_ptr failure;
    try {
        auto api = Services::ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::logic_error("no request pipeline is bound");
        auto newUser = StateData::LastUser();
        setting.apply(newUser, !selected);
        auto user = co_await api->ExecuteRequest(
            std::make_shared<Networking::Requests::UpdateUserRequest>(StateData::LastUser(), newUser));
        // Stored before the owner test, so the answer is kept even when the screen has closed.
        StateData::SetLastUser(user);
        if (!owner) co_return std::nullopt;
        setControlsEnabled(true);
        if (toggle) toggle->SetSelected(setting.shown(user), false);
        co_return user;
    } catch (const std::exception& e) {
        logger.Warn("Could not update user's {0} setting due to: {1}", setting.name, e.what());
        // The dialog has to be awaited, and co_await is not allowed inside a catch block, so the
        // exception is carried out of it.
        failure = std::current_exception();
    }
    if (!owner) co_return std::nullopt;
    setControlsEnabled(true);
    if (toggle) toggle->SetSelected(setting.shown(StateData::LastUser()), false);
    if (auto dialogs = Services::ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(failure);
    co_return std::nullopt;
}

}  // namespace Quorvel::Common::Views
