#pragma once
// CashoutManageDonation: the donation step. The slider (a fraction 0..1,
// never below the server's minimum share) sets the run's percentage and the
// donation in whole cents; below 100% the wizard goes on to the payee step,
// at 100% (after a confirmation) straight to the review. It shows the
// charity's description, hero picture and logo (downloaded one after the
// other; a failed one stays hidden and ends the downloads).

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shell/Account/CashoutForm.h"

namespace Quorvel::Shell::Account {

class CashoutManageDonation : public CashoutForm {
public:
    std::string userInfoScreenKey = CONTACT_SCREEN;
    std::string reviewScreenKey = REVIEW_SCREEN;
    Engine::Ref<Engine::Slider> DonationAmountSlider;
    Engine::Ref<Engine::Text> DonationAmountText, descriptionText;
    Engine::Ref<Engine::Image> heroImage, logoImage;
    Engine::Ref<Common::Components::LabelButton> learnMoreButton;
    float minDonationPerc = 0;

    void SetState(CashOutStateRef newState) override;
    void Submit() override;
    // Reads the slider into the state (the value passed in is ignored).
    void OnSliderChanged(float ignored = 0);

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    void SetUpOnce();
    Engine::Task<void> LoadImages();
    Engine::Task<void> ConfirmAndGoOn();

    bool setUp = false;
    bool confirming = false;
    Engine::Subscription sliderChanged, learnMoreClick;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<CashoutManageDonation>();
};

}  // namespace Quorvel::Shell::Account
