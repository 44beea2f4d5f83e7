#pragma once
// CashoutFinished: the last step of the cash-out wizard: who cashed out, how
// much and the charity's share. Its button closes the whole wizard, and so
// does going back: the review under it has sent its finish and takes no
// more taps, so a step back would leave the player on a screen with no way
// on.

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Views/Bars/RemotePictureHolder.h"
#include "src/Shell/Account/CashoutForm.h"

namespace Quorvel::Shell::Account {

class CashoutFinished : public CashoutForm {
public:
    Engine::Ref<Engine::Text> CashOutHeader, CashOutAmount, PercentAmount, FlavorText;
    Engine::Ref<Common::Components::ProfilePictureAvatar> avatar;

    void SetState(CashOutStateRef newState) override;
    void Submit() override;
    void TryDismiss() override;

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    Common::Views::Bars::RemotePictureHolder picture;
};

}  // namespace Quorvel::Shell::Account
