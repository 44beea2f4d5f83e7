/*
 * Shows the player's balances, the exchange rate and a tile for each item to display, and shows
 * them anew when the inventory changes. OnStart attaches the clicks and the inventory listener,
 * then calls FillWallet; OnInventoryUpdated empties the tile container and calls it again.
 * FillWallet overwrites the texts but appends the tiles, so the container has to be empty
 * beforehand. Services are looked up at each use and may be absent.
 */
#include "src/Shell/Account/WalletScreen.h"

#include <fmt/format.h>

#include "engine/ui/RichText.h"
#include "src/Shared/Networking/Records/InventoryItem.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Account/SafeLinks.h"

namespace Quorvel::Shell::Account {

using Common::StateData;
using Common::Services::ServiceLocator;
using UserInventoryUpdated = Common::Services::Events::UserInventoryUpdated;
using Handler = Common::Services::EventHandler<UserInventoryUpdated>;

void WalletScreen::OnStart() {
    ScreenView<>::OnStart();
    SetTitleText("Wallet Details");
    tokensInfoLink = StateData::AppData.TokensInfoLink.value_or("");
    tokensDescription = StateData::AppData.TokensDescription.value_or("");
    Engine::Ref<WalletScreen> self(this);
    if (secondaryButton)
        bindings.push_back(secondaryButton->OnClick().Add([] {
            if (auto prizes = ServiceLocator::Get<Common::Services::IPrizeService>())
                prizes->ShowDialogForPrizeType(SECONDARY_PRIZE_NAME);
        }));
    if (cashoutButton) {
        bindings.push_back(cashoutButton->OnClick().Add([] {
            if (auto screens = ServiceLocator::Get<Common::Views::ScreenManager>())
                screens->Show(std::string("CashoutStartScreen"));
        }));
        cashoutButton->SetLabel("CASH OUT");
    }
    if (tokensInfoButton) {
        bindings.push_back(tokensInfoButton->OnClick().Add([self] {
            if (self) SafeLinks::Open(self->tokensInfoLink);
        }));
        tokensInfoButton->SetLabel("LEARN MORE");
    }
    // The description comes from the app data and is escaped, so markup in it is shown as plain
    // text.
    if (tokenPanelText) tokenPanelText->SetText(Engine::RichText::Escape(tokensDescription));
    if (auto bus = ServiceLocator::Get<Common::Services::IEventDispatchService>()) {
        bus->AddListener(Handler::Of(*this, &WalletScreen::OnInventoryUpdated));
        // Records that the listener was really added, so OnTeardown removes it only in that case.
        subscribed = true;
    }
    FillWallet();
}

void WalletScreen::FillWallet() {
    auto currency = ServiceLocator::Get<Common::Services::CurrencyService>();
    const auto& user = StateData::LastUser();
    // Without the currency service the static formatter gets the same cents and format, so the
    // amounts still appear.
    auto usd = [&](std::int64_t cents, const Common::Utils::CurrencyUtils::UsdFormat& format) {
        return currency ? currency->ToFormattedUsd(cents, format)
                        : Common::Utils::CurrencyUtils::ToFormattedUsd(cents, format);
    };
    if (secondaryAmountText)
        secondaryAmountText->SetText(currency ? currency->ToFormattedSecondary(user.SecondaryAccount)
                                              : std::to_string(user.SecondaryAccount));
    // The same balance is shown twice, here as its worth with usdFormat and below as the amount
    // with defaultUsdFormat.
    if (tokensValueText)
        tokensValueText->SetText(fmt::format("CURRENT WORTH: {}", usd(user.Account, usdFormat)));
    if (tokensAmountText) tokensAmountText->SetText(usd(user.Account, defaultUsdFormat));
    // Both sides format the same number, once as tokens and once as cents, so a token counts as
    // one cent: a base of 100 would stand beside 100 cents.
    if (exchangeRateText)
        exchangeRateText->SetText(fmt::format(
            "{} <color=#FF4EFF>=</color> {}",
            currency ? currency->ToFormattedPrimary(BASE_TOKENS_VALUE) : std::to_string(BASE_TOKENS_VALUE),
            usd(BASE_TOKENS_VALUE, usdFormat)));
    // Added before the loop, so the loyalty tile comes first; its name serves as its prize type
    // too.
    AddTile(LOYALTY_POINT_PARTS, LOYALTY_POINT_PARTS);
    if (auto items = ServiceLocator::Get<Common::Services::IItemService>()) {
        for (const auto& [name, item] : items->AllItems()) {
            // An item without a type of its own uses its name to find the icon and the dialog.
            if (item && item->DisplayAsItem()) AddTile(name, item->ItemType().value_or(name));
        }
    }
}

void WalletScreen::AddTile(const std::string& itemName, const std::string& prizeType) {
    auto items = ServiceLocator::Get<Common::Services::IItemService>();
    auto prizes = ServiceLocator::Get<Common::Services::IPrizeService>();
    if (!items || !itemViewTemplate || !itemsContent) return;
    auto item = items->GetItem(itemName);
    if (!item) return;
    // A missing prize service costs only the icon: the tile is still made, with a null one.
    auto icon = prizes ? prizes->GetSpriteFor(prizeType, true) : nullptr;
    auto* tile =
        Common::Components::ItemView::CreateFor(*itemViewTemplate, itemsContent.Get(), *item, icon, true);
    if (!tile) return;
    tile->GetGameObject().SetActive(true);
    // The type is copied into the handler, since the parameter is a reference that may end with
    // this call, long before a tap.
    tile->OnButtonClicked = [prizeType] {
        if (auto p = ServiceLocator::Get<Common::Services::IPrizeService>())
            p->ShowDialogForPrizeType(prizeType);
    };
}

void WalletScreen::OnInventoryUpdated(const UserInventoryUpdated&) {
    // Child 0 is taken until none is left. The loop relies on the immediate removal: with a
    // delayed one the count would not fall and the loop would not end.
    if (itemsContent) {
        // Destroyed at once, so no old tile stays beside the new ones.
        while (itemsContent->ChildCount() > 0)
            Engine::GameObject::DestroyImmediate(itemsContent->GetChild(0));
    }
    FillWallet();
}

void WalletScreen::OnTeardown() {
    bindings.clear();
    if (secondaryButton) secondaryButton->RemoveAllListeners();
    // The handler is built from the same object and method as in OnStart, so the bus can match it.
    // Clearing the flag keeps a repeated teardown from removing it twice.
    if (subscribed) {
        if (auto bus = ServiceLocator::Get<Common::Services::IEventDispatchService>())
            bus->RemoveListener(Handler::Of(*this, &WalletScreen::OnInventoryUpdated));
        subscribed = false;
    }
    ScreenView<>::OnTeardown();
}

}  // namespace Quorvel::Shell::Account
