/*
 * Carries an account deletion from the button click to the exit from the application. The click
 * starts a coroutine that asks two questions through Confirm, sends the user update with the
 * deletion flag, finishes the session, then unloads the application and clears the screens. The
 * `deleting` flag keeps a second run from starting meanwhile. The screen can be destroyed during a
 * wait, so its members are used after one only once the Ref has been tested.
 */
#include "src/Shell/Account/AccountManagementScreen.h"

#include <exception>

#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Shell::Account {

using Common::StateData;
using Common::Services::ServiceLocator;
namespace Net = Common::Networking;

// The handler holds a Ref instead of a bare `this`, so a click that arrives after the screen is
// gone does nothing.
void AccountManagementScreen::OnStart() {
    ScreenView<>::OnStart();
    SetTitleText("Manage Account");
    if (deleteAccountButton) {
        Engine::Ref<AccountManagementScreen> self(this);
        deleteClick = deleteAccountButton->OnClick().Add([self] {
            if (self) Engine::Spawn(self->OnDeleteAccountClicked());
        });
    }
}

// Returns the dialog's selection. The callers accept only 1, the place of DELETE ACCOUNT in the
// list {back, remove}, so reordering the buttons would turn BACK into consent. With no dialog
// manager or no dialog the result is -1, which counts as a refusal.
Engine::Task<int> AccountManagementScreen::Confirm(const char* title, const char* body) {
    auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>();
    if (!dialogs) co_return -1;
    auto back = Common::Views::ButtonData::WithLabel("BACK");
    auto remove = Common::Views::ButtonData::WithLabel("DELETE ACCOUNT");
    remove.Colors = deleteAccountButtonColors;
    auto* dialog = dialogs->ShowAlert(title, body, false, nullptr, false, false, {back, remove});
    if (!dialog) co_return -1;
    co_return co_await dialog->SelectionTask();
}

Engine::Task<void> AccountManagementScreen::OnDeleteAccountClicked() {
    if (deleting) co_return;
    Engine::Ref<AccountManagementScreen> self(this);
    deleting = true;
    // The Ref is tested to the right of the wait, after the dialog has closed. A refusal skips
    // that test, so the branch checks the Ref again before it touches `deleting`.
    if (co_await Confirm(
            "Request Account Deletion?",
            "Are you sure you want to request that your account be deleted? You will lose access to "
            "any stored account value or future prizes.") != 1 ||
        !self) {
        if (self) deleting = false;
        co_return;
    }
    if (co_await Confirm(
            "Account Deletion Process",
            "IMPORTANT: This process cannot be reversed. You will lose access to any stored value or "
            "future prizes.\n\nTo fully delete your account, tap the \"DELETE ACCOUNT\" button below. "
            "Our team will verify the validity of the request and carry out the necessary steps. This "
            "process can take up to 7 business days to complete.") != 1 ||
        !self) {
        if (self) deleting = false;
        co_return;
    }
    logger.Info("Account deletion was requested");
    if (deleteAccountButton) deleteAccountButton->SetInteractive(false);
    // C++ does not allow co_await inside a catch handler, so the exception is kept here and the
    // error dialog is awaited further down.
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        // A missing service takes the same path as a failed request, so the player gets an error
        // dialog for it too.
        if (!api) throw std::runtime_error("no network service");
        const Net::NWUser last = StateData::LastUser();
        Net::NWUser edited = last;
        edited.DeleteAccount = true;
        co_await api->ExecuteRequest(std::make_shared<Net::Requests::UpdateUserRequest>(last, edited),
                                     "OnDeleteAccountClicked", __FILE__, __LINE__);
        // Sent only once the update has gone through; an exception from the update skips it.
        co_await api->ExecuteRequest(std::make_shared<Net::Requests::SessionFinishRequest>(),
                                     "OnDeleteAccountClicked", __FILE__, __LINE__);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (!self) co_return;
        try {
            std::rethrow_exception(failure);
        } catch (const Engine::OperationCanceledException&) {
            co_return;
        } catch (const std::exception& e) {
            logger.Error("Could not delete user account: ", e);
        } catch (...) {
            logger.Error("Could not delete user account: an unknown failure");
        }
        // The player is told, and may ask again.
        if (auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>())
            co_await dialogs->ShowError(failure);
        if (!self) co_return;
        deleting = false;
        if (deleteAccountButton) deleteAccountButton->SetInteractive(true);
        co_return;
    }
    // No member is used from here on, so the screen may already be gone.
    co_await Common::Navigator::UnloadApplication(Common::ApplicationError::None, false);
    if (auto screens = ServiceLocator::Get<Common::Views::ScreenManager>()) screens->Clear();
}

// Drops the click subscription before the base class tears down.
void AccountManagementScreen::OnTeardown() {
    deleteClick.Reset();
    ScreenView<>::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
