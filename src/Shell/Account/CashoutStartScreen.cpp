/*
 * Opens the cash-out by fetching its figures and letting the player go on only if they arrive and
 * permit it. OnStart turns the button off and spawns Load, which checks the reply, stores it in
 * StateData::CashoutData and brings the user record up to date before it calls SetState with a new
 * run. SetState takes its figures from that shared data, not from its argument, so the data must
 * be stored first. The later steps of the wizard read the same data.
 */
#include "src/Shell/Account/CashoutStartScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/ui/RichText.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/CashOutStartRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shell/Account/CashoutFigures.h"
#include "src/Shell/Account/CashoutLocalization.h"

namespace Quorvel::Shell::Account {

using Common::StateData;
using Common::Services::ServiceLocator;
namespace Requests = Common::Networking::Requests;

void CashoutStartScreen::OnStart() {
    CashoutForm::OnStart();
    // Nothing goes on before the server has said what may be cashed out.
    SetButtonInteractive(false);
    // The callback captures the avatar alone, so a picture that arrives late needs nothing else of
    // this screen.
    Engine::Ref<Common::Components::ProfilePictureAvatar> avatar = userAvatar;
    picture.Request(StateData::LastUser().Profile.PictureURL.value_or(std::string()),
                    [avatar](std::shared_ptr<Engine::Sprite> sprite) {
                        if (avatar) avatar->SetSprite(std::move(sprite));
                    });
    Engine::Spawn(Load());
}

Engine::Task<void> CashoutStartScreen::Load() {
    // Tested after the awaits, since the screen may be torn down while a request runs.
    Engine::Ref<CashoutStartScreen> self(this);
    auto api = ServiceLocator::Get<Common::Networking::INetworkApi>();
    if (!api) co_return;
    std::exception_ptr failure;
    try {
        auto reply = co_await api->ExecuteRequest(std::make_shared<Requests::CashOutStartRequest>(), "Load",
                                                  __FILE__, __LINE__);
        // Figures no sound server sends are refused before anything of them
        // is kept, shown or sent on with the finish.
        if (auto problem = CashoutFigures::StartReplyProblem(reply))
            throw std::runtime_error("Refused the cash-out's figures: " + *problem);
        // Stored only after the check above, so a refused reply leaves the earlier figures in
        // place.
        StateData::CashoutData = reply;
        // If the server says 1250 and the cached account says 1000, the cached record is stale and
        // is read again. Should that read fail, the step ends in the error branch although the
        // figures are already stored.
        if (StateData::CashoutData.Available != StateData::LastUser().Account) {
            auto user = co_await api->ExecuteRequest(
                std::make_shared<Requests::GetUserRequest>(Common::Networking::NWUserProjection::standard),
                "Load", __FILE__, __LINE__);
            StateData::SetLastUser(std::move(user));
        }
    } catch (...) {
        // The exception is kept and sorted by type further down, after the test that the screen
        // still exists.
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        std::string message = "unknown failure";
        try {
            std::rethrow_exception(failure);
        } catch (const Engine::OperationCanceledException&) {
            // A cancelled request is no error to the player, so it is neither logged nor shown.
            co_return;
        } catch (const std::exception& e) {
            message = e.what();
            logger.Warn("Could not start the cash-out: ", e);
        } catch (...) {
            logger.Warn("Could not start the cash-out: an unknown failure");
        }
        // The step stays as it was built, its button disabled, and says why.
        if (errorTextBox) {
            // The message can carry text from outside, so it is escaped to keep markup in it from
            // being read as rich text.
            errorTextBox->SetText(
                fmt::format("{}\n{}", CashoutLocalization::GENERAL_ERROR, Engine::RichText::Escape(message)));
            errorTextBox->GetGameObject().SetActive(true);
        }
        co_return;
    }
    // Reached only on success: the run's state does not exist until the figures have been
    // accepted.
    SetState(std::make_shared<CashOutState>());
}

void CashoutStartScreen::SetState(CashOutStateRef newState) {
    CashoutForm::SetState(std::move(newState));
    const auto& data = StateData::CashoutData;
    // (The button was held off from the start until this reply.)
    SetButtonInteractive(!NextScreen.empty() && data.IsAllowed);
    // The service is optional; without it the balance falls back to the plain Dollars format.
    auto currency = ServiceLocator::Get<Common::Services::CurrencyService>();
    if (balanceTextBox)
        balanceTextBox->SetText(currency ? currency->ToFormattedDefault(data.Available)
                                         : Dollars(data.Available));
    if (charityWinningsTextBox)
        charityWinningsTextBox->SetText(
            fmt::format(fmt::runtime(CashoutLocalization::CHARITY_WINNINGS), data.MinCharityPercent));
    // fmt::runtime puts off the check of the format string to run time, so a placeholder that does
    // not fit its argument throws here instead of failing the build.
    if (unlockThresholdTextBox)
        unlockThresholdTextBox->SetText(
            fmt::format(fmt::runtime(CashoutLocalization::UNLOCK_THRESHOLD), Dollars(data.MinCashoutValue)));
    // What is still missing, never below zero: a threshold of 2000 with 500 available gives 1500,
    // with 2500 available it gives 0. The explicit int64_t lets max take the literal 0 beside a
    // wider type.
    if (unlockDifferenceTextBox)
        unlockDifferenceTextBox->SetText(
            fmt::format(fmt::runtime(CashoutLocalization::UNLOCK_DIFFERENCE),
                        Dollars(std::max<std::int64_t>(0, data.MinCashoutValue - data.Available))));
    // Shows the account of the user record, which Load has refreshed if it differed from the
    // server's figure.
    if (tokensValueTextBox)
        tokensValueTextBox->SetText(fmt::format(fmt::runtime(CashoutLocalization::TOKENS_VALUE),
                                                Dollars(StateData::LastUser().Account)));
    // Only switches objects on; the list not chosen is left as it is, not hidden.
    for (auto& object : data.IsAllowed ? cashOutReadyObjects : cashOutNotReadyObjects)
        if (object) object->SetActive(true);
}

void CashoutStartScreen::OnTeardown() {
    // Lets go of the picture request before the base class tears the screen down.
    picture.Release();
    CashoutForm::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
