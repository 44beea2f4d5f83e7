#pragma once
// CreateTournamentScreen: the player names the prize of a private
// tournament and picks its timer ("Casual" or "Real-Time"), reviews it and
// lands on the new event's tournament screen. "EDIT" in the review returns
// to the screen with the typed values in place; a create that failed (shown
// by the service) leaves the player here.

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"
#include "src/Shared/Networking/Records/CreateTournamentData.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Components {

class CreateTournamentScreen : public Views::ScreenView<Networking::CreateTournamentData> {
public:
    static constexpr const char* TEMPLATE_KEY = "CreateTournamentScreen";
    static constexpr const char* DEFAULT_PRIZE = "Bragging Rights!";
    static constexpr const char* REAL_TIME = "Real-Time";
    static constexpr const char* CASUAL = "Casual";

    Engine::Ref<Engine::Text> description, header, prizeHeader, prizeDescription, timerHeader, timerDescription;
    Engine::Ref<Engine::InputField> prizeInput;
    // The timer tabs, each with its key.
    std::vector<std::pair<std::string, Engine::Ref<ColorButtonBase>>> timerTabs;
    Engine::Ref<ColorButtonBase> confirmButton;

    void OnStart() override;
    void EventTimerTypeChange(const std::string& timerType, bool isManual);
    Engine::Task<void> ShowConfirmationDialog();
    const std::string& ActiveTimer() const { return activeTimer; }
    bool Creating() const { return creating; }
    // The back arrow and the back key close the screen, but not while the
    // tournament is being created: leaving would cancel its request.
    void TryDismiss() override;

private:
    std::string activeTimer = CASUAL;
    bool creating = false;
    SpecialEventActions actions;
    std::vector<Engine::Subscription> subscriptions;
    Utils::Logger logger{std::string("CreateTournamentScreen")};
};

}  // namespace Quorvel::Common::Components
