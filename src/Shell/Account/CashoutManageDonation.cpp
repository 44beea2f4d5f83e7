/*
 * Turns the slider's position into the run's donation percentage and amount, and picks the next
 * screen from them. SetState stores the run, takes the minimum from StateData::CashoutData and
 * recomputes at once, so the figures are filled before the player touches the slider; later slider
 * changes go through the same OnSliderChanged. Submit then reads the stored percentage and asks
 * for a confirmation at 100. The two coroutines can resume after the screen is gone, so they hold
 * a Ref and test it before touching members again.
 */
#include "src/Shell/Account/CashoutManageDonation.h"

#include <fmt/format.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/system/Application.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetImageRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shell/Account/CashoutFigures.h"
#include "src/Shell/Account/CashoutLocalization.h"
#include "src/Shell/Account/SafeLinks.h"

namespace Quorvel::Shell::Account {

using Common::StateData;
using Common::Services::ServiceLocator;

void CashoutManageDonation::SetState(CashOutStateRef newState) {
    // State and the minimum must both be set before OnSliderChanged runs, since it returns at once
    // on a null State and clamps against minDonationPerc. newState is copied here because the base
    // call below moves from it.
    State = newState;
    // Converts a whole percent to the slider's fraction: 25 becomes 0.25.
    minDonationPerc = static_cast<float>(StateData::CashoutData.MinCharityPercent) / 100.0f;
    OnSliderChanged();
    CashoutForm::SetState(std::move(newState));
    SetUpOnce();
}

void CashoutManageDonation::OnStart() {
    CashoutForm::OnStart();
    if (DonationAmountSlider) {
        Engine::Ref<CashoutManageDonation> self(this);
        sliderChanged = DonationAmountSlider->OnValueChanged().Add([self](float value) {
            if (self) self->OnSliderChanged(value);
        });
    }
}

void CashoutManageDonation::OnSliderChanged(float) {
    if (!State) return;
    // Without a slider the donation rests at the minimum share.
    float value = DonationAmountSlider ? DonationAmountSlider->Value() : minDonationPerc;
    // With a minimum of 0.25, a slider dragged to 0.1 is put back to 0.25 and the figures below
    // are worked out from 0.25.
    if (value < minDonationPerc) {
        value = minDonationPerc;
        // The slider raises its own change again; this pass goes on with the snapped value.
        if (DonationAmountSlider) DonationAmountSlider->SetValueWithoutNotify(value);
    }
    State->DonationPercentage = CashoutFigures::DonationPercentage(value);
    // Worked out from the stored percentage, not the raw slider value, so the two figures kept in
    // State agree with each other.
    State->DonationAmount =
        CashoutFigures::DonationAmount(State->DonationPercentage, StateData::CashoutData.Available);
    if (DonationAmountText) DonationAmountText->SetText(Dollars(State->DonationAmount));
    // At 99 the payee is still needed, so the contact step follows; at 100 nothing is left to pay
    // out and the review comes next.
    NextScreen = State->DonationPercentage < 100 ? userInfoScreenKey : reviewScreenKey;
}

void CashoutManageDonation::SetUpOnce() {
    // SetState may run more than once; the flag keeps the click handler from being added twice and
    // the pictures from being fetched again.
    if (setUp) return;
    setUp = true;
    const auto& data = StateData::CashoutData;
    if (descriptionText)
        descriptionText->SetText(fmt::format(fmt::runtime(CashoutLocalization::CHARITY_DONATION_LINK),
                                             Engine::RichText::Escape(data.CharityDescription.value_or(""))));
    if (learnMoreButton) {
        // The URL is read at the click, not at set-up, so the handler needs no reference to this
        // screen.
        learnMoreClick = learnMoreButton->OnClick().Add(
            [] { SafeLinks::Open(StateData::CashoutData.CharityURL.value_or(std::string())); });
    }
    Engine::Spawn(LoadImages());
}

Engine::Task<void> CashoutManageDonation::LoadImages() {
    Engine::Ref<CashoutManageDonation> self(this);
    auto api = ServiceLocator::Get<Common::Networking::INetworkApi>();
    if (!api) co_return;
    // A copy, because StateData::CashoutData can be replaced while a download is awaited.
    const auto data = StateData::CashoutData;
    std::exception_ptr failure;
    try {
        const std::vector<std::pair<std::optional<std::string>, Engine::Ref<Engine::Image>>> pictures{
            {data.CharityHeroURL, heroImage}, {data.CharityLogoURL, logoImage}};
        for (const auto& [url, target] : pictures) {
            auto texture = co_await api->ExecuteRequest(
                std::make_shared<Common::Networking::Requests::GetImageRequest>(url), "LoadImages", __FILE__,
                __LINE__);
            if (!self) co_return;
            // Joins the failed requests in the catch below, which also skips the pictures still to
            // come.
            if (!texture) throw std::runtime_error("the picture at " + url.value_or("") + " did not read");
            if (target) {
                target->SetSprite(std::make_shared<Engine::Sprite>(texture));
                target->GetGameObject().SetActive(true);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // The logger is a member, so nothing can be logged once the screen is gone.
    if (!self || !failure) co_return;
    try {
        std::rethrow_exception(failure);
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& e) {
        logger.Warn("Could not load the charity's pictures: ", e);
    } catch (...) {
        logger.Warn("Could not load the charity's pictures: an unknown failure");
    }
}

void CashoutManageDonation::Submit() {
    if (!State) return;
    if (State->DonationPercentage != 100) {
        CashoutForm::Submit();
        return;
    }
    // Keeps a second press from opening another dialog while the first still waits for its answer.
    if (confirming) return;
    Engine::Spawn(ConfirmAndGoOn());
}

Engine::Task<void> CashoutManageDonation::ConfirmAndGoOn() {
    auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>();
    if (!dialogs) co_return;
    Engine::Ref<CashoutManageDonation> self(this);
    // Set only once a dialog manager is found, so the early return above leaves the button usable.
    confirming = true;
    const int answer = co_await dialogs->ShowAlertAsync(
        CashoutLocalization::CHARITY_DONATION_CONFIRMATION_TITLE,
        CashoutLocalization::CHARITY_DONATION_CONFIRMATION_BODY, {"YES", "BACK"});
    if (!self) co_return;
    confirming = false;
    // 0 is the place of "YES" in the list of buttons; another answer leaves the player on this
    // step.
    if (answer == 0) CashoutForm::Submit();
}

void CashoutManageDonation::OnTeardown() {
    sliderChanged.Reset();
    learnMoreClick.Reset();
    CashoutForm::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
