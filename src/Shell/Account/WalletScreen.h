#pragma once
// WalletScreen: what the player owns: the cash balance and what it is worth,
// the secondary currency, the token-to-dollar rate and one tile per
// inventory item; it leads to the cash-out wizard and to the help dialogs.
// An inventory update fills it again.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Components/Items/ItemView.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Shell::Account {

class WalletScreen : public Common::Views::ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "WalletScreen";
    static constexpr std::int64_t BASE_TOKENS_VALUE = 1;
    static constexpr const char* SECONDARY_PRIZE_NAME = "Secondary";
    static constexpr const char* LOYALTY_POINT_PARTS = "LoyaltyPointParts";

    Engine::Ref<Engine::Text> tokensValueText, tokensAmountText, exchangeRateText, tokenPanelText,
        secondaryAmountText;
    Engine::Ref<Common::Components::ColorButtonBase> cashoutButton, tokensInfoButton, secondaryButton;
    Engine::Ref<Common::Components::ItemView> itemViewTemplate;
    Engine::Ref<Engine::GameObject> itemsContent;
    std::string tokensInfoLink, tokensDescription;
    Common::Utils::CurrencyUtils::UsdFormat defaultUsdFormat{false, false, true};
    Common::Utils::CurrencyUtils::UsdFormat usdFormat{false, false, false};

    void FillWallet();
    void OnInventoryUpdated(const Common::Services::Events::UserInventoryUpdated&);

protected:
    void OnStart() override;
    void OnTeardown() override;

private:
    void AddTile(const std::string& itemName, const std::string& prizeType);

    std::vector<Engine::Subscription> bindings;
    bool subscribed = false;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<WalletScreen>();
};

}  // namespace Quorvel::Shell::Account
