/*
 * Shows the last user record in the header strip and animates balance rewards. OnStart fills the
 * bar from the current record and then subscribes to later ones, which OnLastUserChange applies.
 * Balances end up in SetUserAccount and SetUserSecondaryAccount, whether they come from a record
 * or from a running count, so formatting stays in one place. The reward coroutines build a chain
 * of timed steps and wait for it, with CountValue supplying the number for each step. Callbacks
 * hold a Ref to their target and test it, since they can outlive the bar.
 */
#include "src/Shared/Views/Bars/TopBar.h"

#include <algorithm>
#include <cmath>

#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views::Bars {

using namespace Sequencing::Extensions::Async;
using Networking::NWUser;
using Sequencing::Tasks;
using Services::ServiceLocator;

void TopBar::SetUserInfo(const NWUser& user) {
    SetUserAccount(user.Account);
    SetUserSecondaryAccount(user.SecondaryAccount);
}

void TopBar::SetUserInfo(std::int64_t account, std::int64_t secondaryCurrency) {
    SetUserAccount(account);
    SetUserSecondaryAccount(secondaryCurrency);
}

// Without a currency service the raw integer is shown instead of a dollar amount.
void TopBar::SetUserAccount(std::int64_t account) {
    if (!userAccountTokensValue) return;
    auto currency = ServiceLocator::Get<Services::CurrencyService>();
    const std::string text =
        currency ? currency->ToFormattedUsd(account, usdFormat) : std::to_string(account);
    // A count can give the same text on successive steps; comparing first avoids setting the label
    // again for nothing.
    if (userAccountTokensValue->GetText() != text) userAccountTokensValue->SetText(text);
}

void TopBar::SetUserSecondaryAccount(std::int64_t account) {
    if (!userSecondaryAccountValue) return;
    // A record without the secondary balance (the null -1) shows none: 0.
    const std::string text = std::to_string(Networking::NWNulls::IsNull(account) ? 0 : account);
    if (userSecondaryAccountValue->GetText() != text) userSecondaryAccountValue->SetText(text);
}

std::int64_t TopBar::CountValue(std::int64_t from, std::int64_t to, float t) {
    // Written as a negation so that NaN also lands on the end amount.
    if (!(t < 1.0f)) return to;
    t = std::max(t, 0.0f);
    // The step is counted from `from` in integers; only the fraction of the
    // distance is a floating-point product, in double precision, so every
    // amount up to 2^53 counts exactly and never passes its target.
    const long double distance = static_cast<long double>(to) - static_cast<long double>(from);
    // Truncation goes toward the start in both directions: from 100 to 205 at 0.5 the step is 52
    // and the value 152, and from 205 to 100 the step is -52 and the value 153.
    const auto step = static_cast<std::int64_t>(std::trunc(distance * static_cast<long double>(t)));
    const std::int64_t value = from + step;
    // std::clamp needs its lower bound first, and from is the larger amount when a balance falls.
    return std::clamp(value, std::min(from, to), std::max(from, to));
}

Engine::Task<void> TopBar::RewardBalance(std::int64_t prevBalance, std::int64_t newBalance) {
    if (!userAccountTokensValue) co_return;
    Engine::Text& text = *userAccountTokensValue;
    // The first running count notes the normal colour; a count that starts
    // during its flash returns to that colour, not to the flash.
    if (rewardsRunning++ == 0) normalBalanceColor = text.GetColor();
    // The destructor lowers the counter however the coroutine ends, even if its frame is destroyed
    // while waiting. Otherwise the counter would never return to 0 and a later normal colour would
    // not be noted. The Ref covers a bar that is destroyed first.
    struct Running {
        Engine::Ref<TopBar> bar;
        ~Running() {
            if (bar) --bar->rewardsRunning;
        }
    } running{Engine::Ref<TopBar>(this)};
    Engine::Ref<TopBar> self(this);
    auto count = Tasks::Tween<Engine::Ref<TopBar>>(
        self, rewardDuration, [prevBalance, newBalance](Engine::Ref<TopBar>& bar, float t) {
            if (bar) bar->SetUserAccount(CountValue(prevBalance, newBalance, t));
        });
    count->SetEase(rewardEaseType);
    auto chain =
        Tasks::Chain({Tasks::Wait(rewardDelay), Tasks::ColorTo(text, rewardTextColor, FLASH_IN_DURATION),
                      count, Tasks::ColorTo(text, normalBalanceColor, FLASH_OUT_DURATION)});
    co_await Async(chain);
}

// There is no colour flash here, so this count needs no share in rewardsRunning; delay and count
// take 1.5 seconds by default.
Engine::Task<void> TopBar::RewardSecondaryBalance(std::int64_t prevBalance, std::int64_t newBalance) {
    if (!userSecondaryAccountValue) co_return;
    Engine::Ref<TopBar> self(this);
    auto count = Tasks::Tween<Engine::Ref<TopBar>>(
        self, rewardDuration, [prevBalance, newBalance](Engine::Ref<TopBar>& bar, float t) {
            if (bar) bar->SetUserSecondaryAccount(CountValue(prevBalance, newBalance, t));
        });
    count->SetEase(rewardEaseType);
    auto chain = Tasks::Chain({Tasks::Wait(rewardDelay), count});
    co_await Async(chain);
}

// The rank changes at once and the task ends with the XP animation. The user is a copy because the
// caller's record may be gone while this waits.
Engine::Task<void> TopBar::SetXpAndRank(NWUser user, bool immediate) {
    if (!avatar) co_return;
    avatar->SetRank(user.Rank);
    auto xp = avatar->SetXP(user.XpNormalized(), immediate);
    co_await Async(xp);
}

void TopBar::ShowSettingsScreen() {
    if (auto screens = ServiceLocator::Get<ScreenManager>()) screens->Show(std::string(SETTINGS_SCREEN));
}

void TopBar::ShowWalletScreen() {
    if (auto screens = ServiceLocator::Get<ScreenManager>()) screens->Show(std::string(WALLET_SCREEN));
}

// The callback keeps the avatar rather than the bar, as the avatar is all it touches when the
// picture arrives. A missing address is requested as an empty string.
void TopBar::RequestPicture(const std::optional<std::string>& url) {
    if (!avatar) return;
    Engine::Ref<Components::ProfilePictureAvatar> target = avatar;
    picture.Request(url.value_or(std::string()), [target](std::shared_ptr<Engine::Sprite> sprite) {
        if (target) target->SetSprite(std::move(sprite));
    });
}

void TopBar::OnStart() {
    const NWUser user = StateData::LastUser();
    RequestPicture(user.Profile.PictureURL);
    if (avatar) {
        avatar->SetPlayerName(user.Username.value_or(""));
        avatar->SetRank(user.Rank);
        avatar->SetXP(user.XpNormalized(), true);
    }
    // AutoUpdate governs the balances alone; name, rank, XP and picture are set above regardless.
    if (AutoUpdate) SetUserInfo(user);
    Engine::Ref<TopBar> self(this);
    if (avatar)
        avatar->AddOnClick([self] {
            if (self) self->ShowSettingsScreen();
        });
    if (settingsButton)
        settingsClick = settingsButton->OnClick().Add([self] {
            if (self) self->ShowSettingsScreen();
        });
    if (walletButton)
        walletClick = walletButton->OnClick().Add([self] {
            if (self) self->ShowWalletScreen();
        });
    lastUserChange = StateData::OnLastUserChange().Add([self](const NWUser& oldUser, const NWUser& newUser) {
        if (self) self->OnLastUserChange(oldUser, newUser);
    });
}

// A changed username is treated as another player: the old picture is cleared, the balances are
// written even with AutoUpdate off, and XP jumps without animation. For the same player, rank and
// XP are left alone here.
void TopBar::OnLastUserChange(const NWUser& oldUser, const NWUser& user) {
    if (avatar) avatar->SetPlayerName(user.Username.value_or(""));
    if (AutoUpdate) SetUserInfo(user);
    if (oldUser.Username != user.Username) {
        if (avatar) avatar->SetToDefaultSprite();
        SetUserInfo(user);
        Engine::Spawn(SetXpAndRank(user, true), *this);
    }
    // A new picture is requested when its address differs and the user has a name. This comes
    // after the reset to the default sprite, so the reset cannot wipe out the new picture.
    if (oldUser.Profile.PictureURL == user.Profile.PictureURL || !user.Username || user.Username->empty())
        return;
    RequestPicture(user.Profile.PictureURL);
}

// Dropping the subscriptions keeps later clicks and user changes from reaching the bar, and
// Release gives back the picture reference.
void TopBar::OnDestroy() {
    if (avatar) avatar->RemoveOnClick();
    settingsClick.Reset();
    walletClick.Reset();
    lastUserChange.Reset();
    picture.Release();
}

}  // namespace Quorvel::Common::Views::Bars
