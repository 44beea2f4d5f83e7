#pragma once
// TopBar: the shell's header strip: the player's avatar with rank and XP
// ring, the balance in dollars, the secondary balance, and the settings and
// wallet buttons. It follows the last user record by itself while AutoUpdate
// is on; screens that show a reward switch it off, show the old balance with
// SetUserInfo and count up with RewardBalance / RewardSecondaryBalance.
//
// Reward counts remember the balance's normal colour when the first of them
// starts, so a count that starts during another one's flash still ends in
// the normal colour. The avatar's picture goes through a RemotePictureHolder
// (each reference given back once, a late picture never shows).

#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Avatars/ProfilePictureAvatar.h"
#include "src/Shared/Components/Buttons/ColorButtonBase.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Bars/RemotePictureHolder.h"

namespace Quorvel::Common::Views::Bars {

class TopBar : public Components::QuorvelComponent {
public:
    static constexpr const char* SETTINGS_SCREEN = "SettingsScreen";
    static constexpr const char* WALLET_SCREEN = "WalletScreen";
    static constexpr float FLASH_IN_DURATION = 0.3f;
    static constexpr float FLASH_OUT_DURATION = 0.25f;

    Engine::Ref<Components::ProfilePictureAvatar> avatar;
    Engine::Ref<Engine::Text> userAccountTokensValue;
    Engine::Ref<Components::ColorButtonBase> walletButton;
    Engine::Ref<Engine::Text> userSecondaryAccountValue;
    Engine::Ref<Components::ColorButtonBase> settingsButton;
    float rewardDelay = 0.5f;
    Engine::Color rewardTextColor = Engine::Color::FromRgba32(0, 255, 0, 255);
    float rewardDuration = 1.0f;
    Utils::EaseType rewardEaseType = Utils::EaseType::CubicEaseOut;
    bool AutoUpdate = true;
    Utils::CurrencyUtils::UsdFormat usdFormat{false, false, false};

    void SetUserInfo(const Networking::NWUser& user);
    void SetUserInfo(std::int64_t account, std::int64_t secondaryCurrency);
    void SetUserAccount(std::int64_t account);
    void SetUserSecondaryAccount(std::int64_t account);
    Engine::Task<void> RewardBalance(std::int64_t prevBalance, std::int64_t newBalance);
    Engine::Task<void> RewardSecondaryBalance(std::int64_t prevBalance, std::int64_t newBalance);
    Engine::Task<void> SetXpAndRank(Networking::NWUser user, bool immediate);
    void ShowSettingsScreen();
    void ShowWalletScreen();

    // The interpolated amount of a count: single precision, truncated toward
    // zero; the end amount itself at the end.
    static std::int64_t CountValue(std::int64_t from, std::int64_t to, float t);

    const RemotePictureHolder& Picture() const { return picture; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnLastUserChange(const Networking::NWUser& oldUser, const Networking::NWUser& user);
    void RequestPicture(const std::optional<std::string>& url);

    Utils::Logger logger{std::string("Quorvel.Shell.Components.TopBar")};
    RemotePictureHolder picture;
    Engine::Color normalBalanceColor{};
    int rewardsRunning = 0;
    Engine::Subscription settingsClick, walletClick, lastUserChange;
};

}  // namespace Quorvel::Common::Views::Bars
