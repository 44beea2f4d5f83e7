/*
 * Shows the player's include-bots choice and sends a change to it through ChangeProfileSwitch, and
 * opens the power-play settings. OnStart hooks up the controls: the button and the toggle both
 * lead to ToggleBots, which starts CallUpdateUser. The profile stores the opposite value,
 * ExcludeBots, so reads and writes are inverted here.
 */
#include "src/Matchmaking/MatchmakingSettingsScreen.h"

#include "src/Matchmaking/ProfileSwitch.h"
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
    // The handlers hold a Ref and test it, so a click after the screen is gone does nothing.
    auto toggle = [self] {
        if (self) self->ToggleBots();
    };
    if (includeBotsButton) buttonClick = includeBotsButton->OnClick().Add(toggle);
    if (includeBotsToggle) {
        toggleClick = includeBotsToggle->OnClick().Add(toggle);
        // ExcludeBots false shows the switch as on.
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
    // Not awaited; code that needs the end of the update awaits CallUpdateUser itself.
    Engine::Spawn(CallUpdateUser());
}

void MatchmakingSettingsScreen::SetControlsEnabled(bool enabled) {
    if (includeBotsToggle) includeBotsToggle->SetInteractive(enabled);
    if (includeBotsButton) includeBotsButton->SetInteractive(enabled);
}

Engine::Task<void> MatchmakingSettingsScreen::CallUpdateUser() {
    // Both lambdas must invert: switching on writes ExcludeBots = false, which reads back as on.
    static constexpr ProfileSwitch includeBots{
        [](const Networking::NWUser& user) { return !user.Profile.ExcludeBots; },
        [](Networking::NWUser& user, bool on) { user.Profile.ExcludeBots = !on; }, "include bots"};
    co_await ChangeProfileSwitch(Engine::Ref<MatchmakingSettingsScreen>(this), includeBotsToggle, includeBots,
                                 [this](bool enabled) { SetControlsEnabled(enabled); }, logger);
}

void MatchmakingSettingsScreen::OnDestroy() {
    toggleClick.Reset();
    buttonClick.Reset();
    powerPlayClick.Reset();
    ScreenView::OnDestroy();
}

}  // namespace Quorvel::Common::Views
