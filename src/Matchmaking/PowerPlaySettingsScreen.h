#pragma once
// PowerPlaySettingsScreen: the power-play switch with the player's bet cap
// and possible winnings, or a locked look before the player has graduated
// from the first-time guide. The switch sends only "useDefaultMatchmakingLevel";
// a failed update puts it back and says so. The texts follow every later
// change of the stored default matchmaking level while the screen exists.
//
// PowerPlayUnlockedScreen: the announcement that power play is unlocked;
// its continue button closes it (no back arrow is wired).

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class PowerPlaySettingsScreen : public ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "PowerPlaySettingsScreen";

    Engine::Ref<Components::ColorButtonBase> learnMoreButton;
    Engine::Ref<Engine::GameObject> powerPlayLockedContainer;
    Engine::Ref<Components::ColorButtonBase> powerPlayLockedButton;
    Engine::Ref<Components::ToggleButton> powerPlayLockedToggle;
    Engine::Ref<Engine::GameObject> powerPlayContainer, powerPlayActiveContainer, powerPlayInactiveContainer;
    Engine::Ref<Engine::Text> powerPlayMaxWinText;
    Engine::Ref<Components::ColorButtonBase> powerPlayButton;
    Engine::Ref<Components::ToggleButton> powerPlayToggle;
    Engine::Ref<Engine::Text> powerPlayDescriptionText, powerPlayMaxBetText, powerPlayMinBetText;

    void OnStart() override;
    void SetPowerPlayContent();
    void SetPowerPlayMaxBetText(const Networking::NWUser& user);
    void OnLearnMoreClicked();
    // Completes when the change has been answered (or has failed).
    Engine::Task<void> OnPowerPlayToggleClicked();

protected:
    void OnDestroy() override;

private:
    void ShowOn(bool on);
    void SetControlsEnabled(bool enabled);
    Engine::Subscription learnClick, buttonClick, toggleClick, userChange;
    Utils::Logger logger{std::string("PowerPlaySettingsScreen")};
};

class PowerPlayUnlockedScreen : public ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "PowerPlayUnlockedScreen";

    Engine::Ref<Engine::Text> trainingCompleteSubtext, trainingCompleteDescription;
    Engine::Ref<Components::ColorButtonBase> continueButton;

    void OnStart() override;

protected:
    void OnDestroy() override;

private:
    Engine::Subscription continueClick;
};

}  // namespace Quorvel::Common::Views
