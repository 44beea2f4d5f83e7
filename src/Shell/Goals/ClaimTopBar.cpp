/*
 * Turns the answer to a goal claim into top bar animations and a fresh player record.
 * CheckClaimAnswer only tests figures and touches no state, so it belongs before
 * ShowClaimOnTopBar. The latter gathers the record read and the bar's animations as tasks, waits
 * for them together, then stores the record in StateData.
 */
#include "src/Shell/Goals/ClaimTopBar.h"

#include <optional>
#include <string>
#include <vector>

#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using Services::ServiceLocator;

// The absent marker is tested before the sign, so a missing account passes whatever value marks
// it. Zero passes too; -1 throws.
void CheckClaimAnswer(const Networking::NWUserObjectives& answer) {
    if (answer.Account != Networking::NWNulls::LONG && answer.Account < 0)
        throw BadClaimAnswer("the account is " + std::to_string(answer.Account));
    if (answer.SecondaryAccount != Networking::NWNulls::LONG && answer.SecondaryAccount < 0)
        throw BadClaimAnswer("the secondary account is " + std::to_string(answer.SecondaryAccount));
    for (const auto& prize : answer.AwardedPrizes)
        if (prize.Amount < 0) throw BadClaimAnswer("a prize of " + std::to_string(prize.Amount));
}

Engine::Task<void> ShowClaimOnTopBar(Networking::NWUserObjectives objectives) {
    auto screens = ServiceLocator::Get<Views::ScreenManager>();
    auto* bar = screens ? Views::Bars::ShellBars::TopBarOf(*screens) : nullptr;
    Engine::Ref<Views::Bars::TopBar> topBar(bar);
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    auto prizes = ServiceLocator::Get<Services::IPrizeService>();
    // The count-up starts from these figures, so they are taken before any task runs.
    const Networking::NWUser before = StateData::LastUser();
    std::optional<Networking::NWUser> fetched;
    // The claim is paid whatever this read does: a read that fails or does
    // not come within its bound is a warning, never the claim's failure.
    auto fetch = [](std::shared_ptr<Networking::INetworkApi> network,
                    std::optional<Networking::NWUser>& into) -> Engine::Task<void> {
        if (!network) co_return;
        into = co_await Services::ReadUserWithin(std::move(network), Services::IN_DOUBT_READ_BOUND_MS,
                                                 "a paid goal claim");
    };
    std::vector<Engine::Task<void>> all;
    all.push_back(fetch(api, fetched));
    // Without a top bar the animations drop out, but the read still runs and its record is still
    // stored.
    if (topBar && objectives.Account != Networking::NWNulls::LONG)
        all.push_back(topBar->RewardBalance(before.Account, objectives.Account));
    if (topBar && objectives.SecondaryAccount != Networking::NWNulls::LONG)
        all.push_back(topBar->RewardSecondaryBalance(before.SecondaryAccount, objectives.SecondaryAccount));
    // One flag for the whole list: two XP prizes still add a single XP task. Without the prize
    // service no prize counts as XP.
    bool xp = false;
    for (const auto& prize : objectives.AwardedPrizes) {
        const auto type = prizes ? prizes->GetPrizeTypeFor(prize) : Networking::PrizeType::None;
        xp |= type == Networking::PrizeType::XP || type == Networking::PrizeType::XPToRank;
    }
    if (topBar && xp) all.push_back(topBar->SetXpAndRank(before, false));
    co_await Engine::WhenAll(std::move(all));
    // An empty result leaves the last user as it was.
    if (fetched) StateData::SetLastUser(std::move(*fetched));
}

}  // namespace Quorvel::Shell::Goals
