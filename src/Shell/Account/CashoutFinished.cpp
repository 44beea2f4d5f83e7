/*
 * Shows the result of the run and closes the wizard as a group. The name and picture come from
 * StateData::LastUser, the amount from StateData::CashoutData, and the percentage from the State
 * handed along by the earlier steps. The picture is requested at start and released on teardown.
 */
#include "src/Shell/Account/CashoutFinished.h"

#include <fmt/format.h>

#include "engine/ui/RichText.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shell/Account/CashoutLocalization.h"

namespace Quorvel::Shell::Account {

using Common::StateData;

void CashoutFinished::OnStart() {
    CashoutForm::OnStart();
    Engine::Ref<Common::Components::ProfilePictureAvatar> target = avatar;
    picture.Request(StateData::LastUser().Profile.PictureURL.value_or(std::string()),
                    [target](std::shared_ptr<Engine::Sprite> sprite) {
                        if (target) target->SetSprite(std::move(sprite));
                    });
}

void CashoutFinished::SetState(CashOutStateRef newState) {
    CashoutForm::SetState(std::move(newState));
    // Without a record nothing is filled in, and the button stays as the base class set it.
    if (!State) return;
    const auto& user = StateData::LastUser();
    // The name is escaped so that markup characters in it show as text instead of styling the
    // header.
    if (CashOutHeader)
        CashOutHeader->SetText(fmt::format(fmt::runtime(CashoutLocalization::USER_CASHED_OUT),
                                           Engine::RichText::Escape(user.Username.value_or(""))));
    // This is the whole available balance, not the player's own share in
    // State->FinalCashoutAmount.
    if (CashOutAmount) CashOutAmount->SetText(Dollars(StateData::CashoutData.Available));
    if (PercentAmount)
        PercentAmount->SetText(
            fmt::format(fmt::runtime(CashoutLocalization::PERCENT), State->DonationPercentage));
    if (FlavorText)
        FlavorText->SetText(
            fmt::format(fmt::runtime(CashoutLocalization::GAVE_X_TO_CHARITY), State->DonationPercentage));
    // The base class ties the button to NextScreen, which this Submit doesn't use, so it is
    // enabled here explicitly.
    SetButtonInteractive(true);
}

void CashoutFinished::Submit() {
    // Set before DismissGroup, so the effect is in place when the dismissal starts.
    TransitionEffect = Common::Views::ViewTransition::FromBottom;
    DismissGroup();
}

void CashoutFinished::TryDismiss() {
    Submit();
}

void CashoutFinished::OnTeardown() {
    picture.Release();
    CashoutForm::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
