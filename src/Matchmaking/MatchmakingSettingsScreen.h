#pragma once
// MatchmakingSettingsScreen: the include-bots switch (two controls, one
// switch) and the way to the power-play settings. A switch is disabled from
// its click until the server's answer; the change sends only its own key
// ("excludeBots"). A failed update puts the switch back and says so.

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class MatchmakingSettingsScreen : public ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "MatchmakingSettingsScreen";
    static constexpr const char* POWER_PLAY_SETTINGS_KEY = "PowerPlaySettingsScreen";

    Engine::Ref<Components::ToggleButton> includeBotsToggle;
    Engine::Ref<Components::ColorButtonBase> includeBotsButton;
    Engine::Ref<Components::ColorButtonBase> powerPlaySettingsButton;

    void OnStart() override;
    void ShowPowerPlaySettings();
    void ToggleBots();
    // Completes when the change has been answered (or has failed).
    Engine::Task<void> CallUpdateUser();

protected:
    void OnDestroy() override;

private:
    void SetControlsEnabled(bool enabled);
    Engine::Subscription toggleClick, buttonClick, powerPlayClick;
    Utils::Logger logger{std::string("MatchmakingSettingsScreen")};
};

}  // namespace Quorvel::Common::Views
