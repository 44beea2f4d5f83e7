#include "src/Matchmaking/MatchmakingSettingsScreen.h"

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views {

void MatchmakingSettingsScreen::OnStart() {
    ScreenView::OnStart();
    Engine::Ref<MatchmakingSettingsScreen> self(this);
    auto toggle = [self] {
        if (self) self->ToggleBots();
    };
    if (includeBotsButton) buttonClick = includeBotsButton->OnClick().Add(toggle);
    if (includeBotsToggle) {
        toggleClick = includeBotsToggle->OnClick().Add(toggle);
        includeBotsToggle->SetSelected(!StateData::LastUser().Profile.ExcludeBots, true);
    }
    if (powerPlaySettingsButton)
        powerPlayClick = powerPlaySettingsButton->OnClick().Add([self] {
            if (self) self->ShowPowerPlaySettings();
        });
}

void MatchmakingSettingsScreen::ShowPowerPlaySettings() {
    if (auto screens = Services::ServiceLocator::Get<ScreenManager>()) screens->Show(std::string(POWER_PLAY_SETTINGS_KEY));
}

void MatchmakingSettingsScreen::ToggleBots() {
    Engine::Spawn(CallUpdateUser());
}

void MatchmakingSettingsScreen::SetControlsEnabled(bool enabled) {
    if (includeBotsToggle) includeBotsToggle->SetInteractive(enabled);
    if (includeBotsButton) includeBotsButton->SetInteractive(enabled);
}

Engine::Task<void> MatchmakingSettingsScreen::CallUpdateUser() {
    Engine::Ref<MatchmakingSettingsScreen> self(this);
    if (!includeBotsToggle || !includeBotsToggle->Interactive()) co_return;
    const bool selected = includeBotsToggle->Selected;
    includeBotsToggle->SetSelected(!selected, false);
    SetControlsEnabled(false);
    std::exception_ptr failure;
    try {
        auto api = Services::ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::logic_error("no request pipeline is bound");
        auto newUser = StateData::LastUser();
        newUser.Profile.ExcludeBots = selected;
        auto user = co_await api->ExecuteRequest(
            std::make_shared<Networking::Requests::UpdateUserRequest>(StateData::LastUser(), newUser));
        StateData::SetLastUser(user);
        if (!self) co_return;
        SetControlsEnabled(true);
        includeBotsToggle->SetSelected(!user.Profile.ExcludeBots, false);
    } catch (const std::exception& e) {
        logger.Warn("Could not update user's include bots setting due to: {0}", e.what());
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    // The switch goes back to what the server holds, and the player is told.
    SetControlsEnabled(true);
    if (includeBotsToggle) includeBotsToggle->SetSelected(!StateData::LastUser().Profile.ExcludeBots, false);
    if (auto dialogs = Services::ServiceLocator::Get<DialogManager>()) co_await dialogs->ShowError(failure);
}

void MatchmakingSettingsScreen::OnDestroy() {
    toggleClick.Reset();
    buttonClick.Reset();
    powerPlayClick.Reset();
    ScreenView::OnDestroy();
}

}  // namespace Quorvel::Common::Views
