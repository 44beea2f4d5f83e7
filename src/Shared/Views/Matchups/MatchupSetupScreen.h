#pragma once
// MatchupSetupScreen: the new-challenge screen, shown with the opponent's
// user name as its state. The stepper picks the stake level (index i is
// level i: entry i - 1 of the flattened level table, 0 a game without
// stake); START sends the challenge once and enters its game.

#include <optional>
#include <string>

#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Steppers/NumberStepperView.h"
#include "src/Shared/Networking/Records/NWPublicUser.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class MatchupSetupScreen : public ScreenView<std::string> {
public:
    static constexpr const char* SCREEN_KEY = "MatchupSetupScreen";

    Engine::Ref<Components::NumberStepperView> riskStepper;
    Engine::Ref<Components::ColorButtonBase> startGameButton;
    Engine::Ref<Components::ProfilePictureAvatar> playerAvatar, opponentAvatar;
    Engine::Ref<Engine::Text> playerUsernameText, opponentUsernameText;
    Engine::Ref<Engine::Text> playerBalanceText, opponentBalanceText;
    Engine::Ref<Engine::Text> subHeaderText, riskText, startGameLabel;

    void OnCreated() override;
    void SetState(std::string name) override;

    // The stake of a stepper index, its text, the stepper's label of it and
    // whether the stepper may stop there.
    static std::int64_t GetRiskAmount(int index);
    static std::string GetRiskString(int index);
    static std::string GetWinString(int index);
    static bool ValidateRiskAmount(int index);

    const std::string& OpponentUsername() const { return opponentUsername; }

protected:
    void OnTeardown() override;

private:
    Engine::Task<void> SetupOpponent();
    Engine::Task<void> OnStartGameClicked();
    Engine::Task<void> RequestMatch();
    void OnMatchRequestSuccess();
    void OnRiskChanged(int value);
    void HookStart();
    void RelabelStart();

    std::string opponentUsername;
    std::optional<Networking::NWPublicUser> opponent;
    Networking::NWUser::PlaySession session;
    std::shared_ptr<Services::IAssetService> assetService;
    Engine::Subscription riskChanged, startClick;
    Utils::Logger logger = Utils::Logger::GetLogger<MatchupSetupScreen>();
};

}  // namespace Quorvel::Common::Views
