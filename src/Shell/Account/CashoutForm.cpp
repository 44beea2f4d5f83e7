/*
 * Gives the wizard's steps their common flow: a click reaches the virtual Submit, which fetches
 * the next step's template and shows it with the same State handle and Group. It also keeps count
 * of the template reference it holds, so that repeated submits and teardown stay balanced.
 */
#include "src/Shell/Account/CashoutForm.h"

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Shell::Account {

using Common::Services::ServiceLocator;

void CashoutForm::OnCreated() {
    ScreenView<CashOutStateRef>::OnCreated();
    AssetService = ServiceLocator::Get<Common::Services::IAssetService>();
    screenManager = ServiceLocator::Get<Common::Views::ScreenManager>();
}

void CashoutForm::SetState(CashOutStateRef newState) {
    ScreenView<CashOutStateRef>::SetState(std::move(newState));
    SetButtonInteractive(!NextScreen.empty());
}

void CashoutForm::OnStart() {
    ScreenView<CashOutStateRef>::OnStart();
    SetTitleText("Cash Out");
    if (Button) {
        Engine::Ref<CashoutForm> self(this);
        buttonClick = Button->OnClick().Add([self] {
            if (self) self->Submit();
        });
    }
}

void CashoutForm::Submit() {
    if (NextScreen.empty() || !AssetService || !screenManager) return;
    // One counted reference per step, given back on teardown.
    if (heldTemplate != NextScreen) {
        // NextScreen has changed since the last submit, so the reference to the former template is
        // given back first.
        if (!heldTemplate.empty()) AssetService->UnloadTemplate(heldTemplate);
        heldTemplate.clear();
    }
    auto* next = AssetService->GetTemplate<CashoutForm>(NextScreen);
    if (!next) {
        // The reference is given back even when no usable template came back; heldTemplate stays
        // empty, so teardown won't release it again.
        AssetService->UnloadTemplate(NextScreen);
        return;
    }
    // GetTemplate has just taken another reference. On a second submit to the same step the count
    // goes from 1 to 2, and this unload brings it back to 1.
    if (heldTemplate == NextScreen) {
        AssetService->UnloadTemplate(NextScreen);  // already held once
    } else {
        heldTemplate = NextScreen;
    }
    auto* shown = screenManager->ShowWithState<CashoutForm, CashOutStateRef>(next, State);
    // Passing the group on is what lets DismissGroup in the last step close the earlier ones too.
    if (shown) shown->Group = Group;
}

void CashoutForm::OnTeardown() {
    buttonClick.Reset();
    if (AssetService) {
        if (!heldTemplate.empty()) AssetService->UnloadTemplate(heldTemplate);
        heldTemplate.clear();
        AssetService->CancelTransientImageRequests();
    }
    ScreenView<CashOutStateRef>::OnTeardown();
}

// Falls back to the static formatter when no CurrencyService is registered; both get UsdFormat.
// For example, 123456 cents reads "$1,234.56".
std::string CashoutForm::Dollars(std::int64_t cents) {
    auto currency = ServiceLocator::Get<Common::Services::CurrencyService>();
    if (currency) return currency->ToFormattedUsd(cents, UsdFormat);
    return Common::Utils::CurrencyUtils::ToFormattedUsd(cents, UsdFormat);
}

void CashoutForm::SetButtonInteractive(bool value) {
    if (Button) Button->SetInteractive(value);
}

}  // namespace Quorvel::Shell::Account
