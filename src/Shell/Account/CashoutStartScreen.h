#pragma once
// CashoutStartScreen: the first step of the cash-out wizard. It asks the
// server what may be cashed out (CashOutStartRequest, kept in
// StateData::CashoutData), refreshes the user record when the server's figure
// differs from the cached balance, then makes the run's CashOutState and
// fills its texts. A failed request is logged and shown to the player, and
// the continue button stays disabled.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Bars/RemotePictureHolder.h"
#include "src/Shell/Account/CashoutForm.h"

namespace Quorvel::Shell::Account {

class CashoutStartScreen : public CashoutForm {
public:
    Engine::Ref<Common::Components::ProfilePictureAvatar> userAvatar;
    Engine::Ref<Engine::Text> balanceTextBox, charityWinningsTextBox, unlockThresholdTextBox,
        unlockDifferenceTextBox, tokensValueTextBox, errorTextBox;
    std::vector<Engine::Ref<Engine::GameObject>> cashOutNotReadyObjects, cashOutReadyObjects;

    void SetState(CashOutStateRef newState) override;

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    Engine::Task<void> Load();

    Common::Views::Bars::RemotePictureHolder picture;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<CashoutStartScreen>();
};

}  // namespace Quorvel::Shell::Account
