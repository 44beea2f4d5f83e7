#include "src/Shell/Account/CashoutReview.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/CashOutFinishRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shell/Account/CashoutLocalization.h"

namespace Quorvel::Shell::Account {

using Common::StateData;
using Common::Services::ServiceLocator;
namespace Net = Common::Networking;

void CashoutReview::SetState(CashOutStateRef newState) {
    CashoutForm::SetState(std::move(newState));
    if (!State) return;
    const auto& data = StateData::CashoutData;
    if (totalAmountText) totalAmountText->SetText(Dollars(data.Available));
    if (charityPercentText)
        charityPercentText->SetText(fmt::format(fmt::runtime(CashoutLocalization::PERCENT_TO),
                                                State->DonationPercentage,
                                                Engine::RichText::Escape(data.CharityName.value_or(""))));
    if (charityAmountText) charityAmountText->SetText(Dollars(State->DonationAmount));
    if (inviterContainer) inviterContainer->SetActive(false);
    State->FinalCashoutAmount = data.Available - State->DonationAmount;
    if (remainingPercentText)
        remainingPercentText->SetText(
            fmt::format(fmt::runtime(CashoutLocalization::PERCENT), 100 - State->DonationPercentage));
    if (remainingAmountText) remainingAmountText->SetText(Dollars(State->FinalCashoutAmount));
    if (userInfoText) userInfoText->SetText(Engine::RichText::Escape(State->Payee));
    if (userInfoContainer) userInfoContainer->SetActive(State->DonationPercentage < 100);
}

void CashoutReview::Submit() {
    // One finish at a time, and none after one went through.
    if (submitting || !State) return;
    submitting = true;
    if (auto* bar = NavigationBar()) bar->SetInteractive(false);
    SetButtonInteractive(false);
    AllowBackButtonDismissal = false;
    Engine::Spawn(Finish());
}

void CashoutReview::TryDismiss() {
    if (submitting) return;
    CashoutForm::TryDismiss();
}

void CashoutReview::GiveBack() {
    submitting = false;
    SetButtonInteractive(!NextScreen.empty());
    AllowBackButtonDismissal = true;
    if (auto* bar = NavigationBar()) bar->SetInteractive(true);
}

Engine::Task<void> CashoutReview::Finish() {
    Engine::Ref<CashoutReview> self(this);
    auto api = ServiceLocator::Get<Net::INetworkApi>();
    auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>();
    const CashOutState chosen = *State;
    const auto before = StateData::LastUser().CashOut;
    std::exception_ptr failure;
    try {
        if (!api) throw std::runtime_error("no network service");
        auto user = co_await api->ExecuteRequest(
            std::make_shared<Net::Requests::CashOutFinishRequest>(
                chosen.DonationPercentage, chosen.DonationAmount, chosen.FinalCashoutAmount, chosen.Payee),
            "Finish", __FILE__, __LINE__);
        StateData::SetLastUser(std::move(user));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        if (self) CashoutForm::Submit();
        co_return;
    }
    std::string message = "unknown failure";
    bool balanceMoved = false;
    bool inDoubt = false;
    try {
        std::rethrow_exception(failure);
    } catch (const Engine::OperationCanceledException&) {
        // The step went away with its request; nothing to give back.
        co_return;
    } catch (const Net::NetworkException& e) {
        message = e.Message();
        balanceMoved = e.ErrCode() == Net::ErrCode::UpdateFailure;
        inDoubt = Common::Services::AnswerInDoubt(failure);
        logger.Warn("The cash-out was not finished: ", e);
    } catch (const std::exception& e) {
        message = e.what();
        logger.Warn("The cash-out was not finished: ", e);
    } catch (...) {
        logger.Warn("The cash-out was not finished: an unknown failure");
    }
    if (inDoubt && api) {
        // No verdict came (a time-out, a dropped connection, a reply that could
        // not be read): the server may have taken the finish, or may still be
        // about to take one it holds. Its record of the player's cash-outs
        // says whether it did; it is read a few times over a few seconds, the
        // whole check bounded, and the finish itself is never sent again.
        const auto deadline = Engine::Time::RealtimeSinceStartup() + IN_DOUBT_CHECK_BOUND_MS / 1000.0;
        bool taken = false;
        for (int check = 0; check < IN_DOUBT_CHECKS && !taken; ++check) {
            if (check > 0) {
                const int pause = std::min(IN_DOUBT_CHECK_PAUSE_MS, MillisecondsUntil(deadline));
                if (pause > 0) co_await Engine::Delay(pause);
                if (!self) co_return;
            }
            const int left = MillisecondsUntil(deadline);
            if (left <= 0) break;
            auto user = co_await Common::Services::ReadUserWithin(api, left, "a cash-out left in doubt");
            if (!self) co_return;
            if (!user) continue;
            taken = ShowsTaken(*user, before);
            StateData::SetLastUser(std::move(*user));
        }
        if (taken) {
            logger.Info("The cash-out was taken although its reply did not come");
            CashoutForm::Submit();
            co_return;
        }
    }
    if (balanceMoved) {
        std::exception_ptr refreshFailure;
        try {
            auto user = co_await api->ExecuteRequest(
                std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard), "Finish",
                __FILE__, __LINE__);
            StateData::SetLastUser(std::move(user));
        } catch (...) {
            refreshFailure = std::current_exception();
        }
        if (refreshFailure) logger.Warn("Could not refresh the user after a refused cash-out");
        if (dialogs)
            co_await dialogs->ShowAlertAsync(CashoutLocalization::BALANCE_MISMATCH,
                                             Engine::RichText::Escape(message), {});
        if (self) self->DismissGroup();
        co_return;
    }
    if (dialogs)
        co_await dialogs->ShowAlertAsync(CashoutLocalization::GENERAL_ERROR,
                                         Engine::RichText::Escape(message), {});
    if (inDoubt && api) {
        // Told it failed, though a finish the server held may have been
        // taken since: the player's record is read once more, so the top bar
        // shows the balance the server holds. The step stays off until it
        // has come (or its bound passed), so no second finish goes out while
        // the first may be taken; when it shows the first taken, the wizard
        // goes on to the done step as if the reply had come.
        if (auto user = co_await Common::Services::ReadUserWithin(api, IN_DOUBT_CHECK_BOUND_MS,
                                                                  "a cash-out left in doubt")) {
            const bool taken = ShowsTaken(*user, before);
            StateData::SetLastUser(std::move(*user));
            if (taken) {
                if (!self) co_return;
                logger.Info("The cash-out was taken after the player was told it failed");
                CashoutForm::Submit();
                co_return;
            }
        }
    }
    if (self) self->GiveBack();
}

bool CashoutReview::ShowsTaken(const Net::NWUser& user, const Net::NWUser::UserCashOut& before) {
    // One more cash-out on the record than at the press, and the account no
    // longer what the wizard started from.
    return user.CashOut.EventCount > std::max(0, before.EventCount) &&
           user.Account != StateData::CashoutData.Available;
}

int CashoutReview::MillisecondsUntil(double deadline) {
    return static_cast<int>(std::ceil((deadline - Engine::Time::RealtimeSinceStartup()) * 1000.0));
}

void CashoutReview::OnTeardown() {
    CashoutForm::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
