#pragma once
// CashoutForm: the base of the five steps of the cash-out wizard, a screen
// whose state is the run's CashOutState (shared by every step of the run).
//
// Submit (bound to Button) shows the step named by NextScreen with this
// step's state and group; SetState makes Button interactive exactly when
// NextScreen is set. A step that overrides Submit ends in this one when it
// goes on. On teardown the step drops its click binding, releases the
// template of NextScreen when it took it and cancels the pending picture
// downloads.
//
// The steps' view keys and the wizard's group are this file's constants.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Views/ScreenView.h"
#include "src/Shell/Account/CashOutState.h"

namespace Quorvel::Common::Views {
class ScreenManager;
}

namespace Quorvel::Shell::Account {

class CashoutForm : public Common::Views::ScreenView<CashOutStateRef> {
public:
    static constexpr const char* START_SCREEN = "CashoutStartScreen";
    static constexpr const char* DONATION_SCREEN = "CashoutManageDonation";
    static constexpr const char* CONTACT_SCREEN = "CashoutContactInfo";
    static constexpr const char* REVIEW_SCREEN = "CashoutReview";
    static constexpr const char* FINISHED_SCREEN = "CashoutFinished";
    static constexpr const char* WIZARD_GROUP = "CashoutWizard";

    std::string NextScreen;
    Engine::Ref<Common::Components::GradientButton> Button;
    std::shared_ptr<Common::Services::IAssetService> AssetService;
    std::shared_ptr<Common::Views::ScreenManager> screenManager;
    // Dollars always as "$#,##0.00".
    static constexpr Common::Utils::CurrencyUtils::UsdFormat UsdFormat{false, false, false};

    void SetState(CashOutStateRef newState) override;
    virtual void Submit();

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnTeardown() override;

    // Cents as dollars in UsdFormat.
    static std::string Dollars(std::int64_t cents);
    void SetButtonInteractive(bool value);

private:
    Engine::Subscription buttonClick;
    std::string heldTemplate;
};

}  // namespace Quorvel::Shell::Account
