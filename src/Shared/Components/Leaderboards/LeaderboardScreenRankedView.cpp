/*
 * Fills the ranked boards: podium cells from the first entries, the player's own row, and the list
 * from the entries that are left. PopulateLeaderboard turns input off, empties the board, awaits
 * the shared value for the type and then fills the three parts, or goes to ShowFetchFailure;
 * either end turns input on again. The list gets its rows through ListSetData, which relies on
 * Current and Users. The surge board adds a panel whose state changes update the last-surge texts
 * and load the surge rows again.
 */
#include "src/Shared/Components/Leaderboards/LeaderboardScreenRankedView.h"

#include "engine/system/Application.h"
#include "engine/ui/RichText.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

using Networking::NWLeaderboard;
using Networking::NWLeaderboardUser;

void LeaderboardScreenRankedView::OnCreated() {
    LeaderboardRankedView::OnCreated();
    if (currentUserCell) currentUserCell->GetGameObject().SetActive(false);
    sharedValueService = Services::ServiceLocator::Get<Services::SharedValueService>();
    if (specialEventPanel)
        panelState = specialEventPanel->OnStateChanged.Add(
            [this](SpecialEventPanel::State s) { OnSpecialEventStatusChange(s); });
    if (learnMoreButton)
        learnMore = learnMoreButton->OnClick().Add([] {
            if (const auto& link = StateData::AppData.SurgeInfoLink; link && !link->empty())
                Engine::Application::OpenURL(*link);
        });
    if (loyaltyPointsDescription)
        loyaltyClick = loyaltyPointsDescription->OnClick().Add([this] {
            if (screenManager)
                screenManager->ShowWithState<Views::ScreenView<std::string>, std::string>(
                    "InvitesScreen", StateData::AppData.ReferralLink.value_or(std::string()));
        });
}

void LeaderboardScreenRankedView::OnDestroy() {
    LeaderboardRankedView::OnDestroy();
    panelState.Reset();
    learnMore.Reset();
    loyaltyClick.Reset();
}

void LeaderboardScreenRankedView::Enable() {
    LeaderboardRankedView::Enable();
    if (currentUserCell) currentUserCell->GetGameObject().SetActive(true);
}

void LeaderboardScreenRankedView::Disable() {
    LeaderboardRankedView::Disable();
    if (currentUserCell) currentUserCell->GetGameObject().SetActive(false);
}

bool LeaderboardScreenRankedView::ForceUsd(LeaderboardType type) const {
    auto it = forceUsdMap.find(type);
    // A type missing from the map counts as false. operator[] would insert the type, and a const
    // method cannot call it on the map.
    return it != forceUsdMap.end() && it->second;
}

std::function<void()> LeaderboardScreenRankedView::GetSetup(RankedViewSetupType setupType) {
    auto show = [](Engine::Ref<Engine::GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    };
    auto showText = [](Engine::Ref<Engine::Text>& text, bool on) {
        if (text) text->GetGameObject().SetActive(on);
    };
    switch (setupType) {
        case RankedViewSetupType::Default:
            // The copies of show and showText keep the returned function usable after GetSetup has
            // ended.
            return [=, this] {
                showText(heroTitle, false);
                showText(heroBody, false);
                show(heroesContainer, false);
            };
        case RankedViewSetupType::Surge:
            return [=, this] {
                show(heroesContainer, true);
                showText(heroTitle, false);
                showText(heroBody, false);
                if (specialEventPanel) specialEventPanel->Refresh(false);
            };
        case RankedViewSetupType::LoyaltyPoints:
            return [=, this] {
                show(heroesContainer, true);
                showText(heroTitle, false);
                showText(heroBody, false);
                if (loyaltyPointsDescriptionText)
                    loyaltyPointsDescriptionText->SetText(LOYALTY_POINTS_DESCRIPTION);
            };
    }
    throw std::invalid_argument("Cannot GetSetup from an invalid type " +
                                std::to_string(static_cast<int>(setupType)));
}

void LeaderboardScreenRankedView::InitializeContainer(const RankedViewData& data) {
    LeaderboardRankedView::InitializeContainer(data);
    // Colors 0 to 2 go to the background gradients; the third also tints the own row, so a shorter
    // list leaves the row's gradient alone.
    if (!currentUserCell || data.BackgroundColors.size() < 3) return;
    if (auto* gradient = currentUserCell->GetGameObject().GetComponent<Engine::UIGradient>()) {
        // A channel of 0.8 becomes 0.6 at the top. WithAlpha puts back own's alpha, which the
        // blend with black can change too.
        const Engine::Color own = data.BackgroundColors[2].ToColor();
        // Color1 at the bottom, Color2 at the top (a quarter darker).
        gradient->SetColors(own, Engine::Color::Lerp(own, Engine::Color::Black(), 0.25f).WithAlpha(own.a));
    }
}

void LeaderboardScreenRankedView::ClearLeaderboard() {
    LeaderboardRankedView::ClearLeaderboard();
    // The podium has fixed cells and cannot shrink like the list, so each one is filled with
    // EmptyUser and keeps its rank, i + 1.
    for (std::size_t i = 0; i < topUsers.size(); ++i)
        if (topUsers[i])
            Engine::Spawn(topUsers[i]->Populate(EmptyUser, static_cast<int>(i) + 1,
                                                &TextScoreExtensions::SetTextFromTokens, {}, true,
                                                UnknownPlayerSprite, false));
}

Engine::Task<void> LeaderboardScreenRankedView::PopulateLeaderboard(LeaderboardType type, bool) {
    // The iterator is used again after the wait. That holds because Add only inserts, and
    // insertion leaves std::map iterators valid.
    auto data = ViewData.find(type);
    if (data == ViewData.end()) {
        logger.Error("Could not populate leaderboard with invalid type {0}", static_cast<int>(type));
        co_return;
    }
    // Comes after the type check, so the early return above cannot leave input off. From here each
    // path that still has its view must give input back.
    SetInputChanged(false);
    ClearLeaderboard();
    std::optional<std::string> failure;
    Engine::Ref<LeaderboardScreenRankedView> self(this);
    NWLeaderboard board;
    try {
        // Thrown inside the try, so a missing service ends in the same alert as a failed read.
        if (!sharedValueService) throw std::runtime_error("no shared value service");
        board = co_await sharedValueService->Get<NWLeaderboard>(
            Services::SharedValueKeys::KeyFromLeaderboardType(type), false, Utils::FailedRead::Throws);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!self) co_return;
    if (failure) {
        // Current is reset only if it is still this type: a type chosen while the alert was up
        // keeps its place. self is tested again because the alert is another wait.
        co_await ShowFetchFailure(*failure);
        // No board is shown: choosing its pill again reads it again.
        if (self && Current == type) Current = LeaderboardType::unknown;
        co_return;
    }
    SetIsDataModified(true);
    const auto render = data->second.ScoreRenderMethod;
    const bool usd = ForceUsd(type);
    if (currentUserCell) {
        const auto& me = StateData::LastUser();
        NWLeaderboardUser own;
        own.ResetState();
        own.Username = me.Username;
        own.PictureURL = me.Profile.PictureURL;
        own.Score = board.UserScore;
        own.Rank = me.Rank;
        // UserRank counts from 0, so 11 is passed as rank 12. The own row gets no click handler,
        // and it is filled even if the player is not in board.Top.
        Engine::Spawn(
            currentUserCell->Populate(own, board.UserRank + 1, render, {}, false, DefaultPlayerSprite, usd));
    }
    // The cell count splits the board: with 3 cells and 10 entries, entries 0 to 2 go to the
    // podium and 3 to 9 become list rows 0 to 6.
    const std::size_t podium = topUsers.size();
    for (std::size_t i = 0; i < podium; ++i) {
        auto& cell = topUsers[i];
        if (!cell) continue;
        const int rank = static_cast<int>(i) + 1;
        if (i < board.Top.Count()) {
            const auto& entry = board.Top[i];
            const bool mine = IsPlayer(entry);
            RankedDataCell::OnClickDelegate click;
            // Captures nothing, so the handler stays valid however long the cell keeps it. The
            // player's own entry gets none.
            if (!mine) click = [](const NWLeaderboardUser& u) { OpenPvpScreen(u); };
            Engine::Spawn(
                cell->Populate(entry, rank, render, std::move(click), !mine, DefaultPlayerSprite, usd));
        } else {
            Engine::Spawn(cell->Populate(EmptyUser, rank, &TextScoreExtensions::SetTextFromTokens, {}, false,
                                         UnknownPlayerSprite, usd));
        }
    }
    // Needed although ClearLeaderboard emptied it: another load, such as the panel's, may have
    // filled Users during the wait, and rows would then appear twice.
    Users.clear();
    for (std::size_t i = podium; i < board.Top.Count(); ++i) Users.push_back(board.Top[i]);
    RebuildList();
    SetInputChanged(true);
}

Engine::Task<void> LeaderboardScreenRankedView::ShowFetchFailure(std::string message) {
    logger.Warn("{0}", message);
    Engine::Ref<LeaderboardScreenRankedView> self(this);
    if (dialogManager) {
        // The failure's message may carry the server's text: it shows as written.
        auto alert = dialogManager->ShowAlertAsync(
            FETCH_FAILED_TITLE, Engine::RichText::Escape(Utils::TextBounds::DialogBody(message)),
            std::vector<std::string>{});
        co_await std::move(alert);
    }
    // Input returns once the wait for the alert ends, or at once without a dialog manager.
    if (self) SetInputChanged(true);
}

void LeaderboardScreenRankedView::ListSetData(int index, Engine::GameObject& item) {
    auto* cell = item.GetComponent<RankedDataCell>();
    if (!cell || index < 0 || index >= static_cast<int>(Users.size())) return;
    // After a failed load Current is unknown, so no data is found and the row is left as it is.
    auto data = ViewData.find(Current);
    if (data == ViewData.end()) return;
    const auto& user = Users[static_cast<std::size_t>(index)];
    const bool mine = IsPlayer(user);
    RankedDataCell::OnClickDelegate click;
    if (!mine) click = [](const NWLeaderboardUser& u) { OpenPvpScreen(u); };
    // With 3 podium cells, index 0 gives rank 4.
    const int rank = index + static_cast<int>(topUsers.size()) + 1;
    const bool usd = ForceUsd(Current);
    // A recycled row mostly needs no picture load: it is filled at once.
    if (cell->PopulateNow(user, rank, data->second.ScoreRenderMethod, click, !mine, DefaultPlayerSprite, usd))
        return;
    // click was passed unmoved to PopulateNow, so it is still whole for this slower path.
    Engine::Spawn(cell->Populate(user, rank, data->second.ScoreRenderMethod, std::move(click), !mine,
                                 DefaultPlayerSprite, usd));
}

void LeaderboardScreenRankedView::OnSpecialEventStatusChange(SpecialEventPanel::State eventState) {
    if (timerText)
        timerText->SetFontSize(static_cast<float>(
            eventState == SpecialEventPanel::State::LOADING ? timerTextSizeLoading : timerTextSizeDefault));
    // Turned on only by a matching past event in the inactive state; otherwise both texts are
    // hidden below.
    bool shown = false;
    if (eventState == SpecialEventPanel::State::INACTIVE_EVENT && specialEventPanel) {
        const auto& last = specialEventPanel->EventsPayload.Last;
        for (std::size_t i = 0; i < last.Count(); ++i) {
            if (!specialEventPanel->MatchEventType(last[i])) continue;
            shown = true;
            if (previousTitleText) {
                previousTitleText->SetText(LAST_SURGE_WINNINGS);
                if (previousAmountText) previousTitleText->SetColor(previousAmountText->GetColor());
            }
            if (previousAmountText) {
                auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
                // formatter owns the delegate while the raw pointer from get() is in use; without
                // a currency service that pointer is null.
                std::shared_ptr<const Services::TextFormatterDelegate> formatter;
                if (currency)
                    formatter = currency->TextFormatterDelegateFactory(false, Networking::CurrencyType::Usd);
                TextScoreExtensions::SetTextFromTokensDelta(*previousAmountText.Get(), last[i].TotalScore,
                                                            formatter.get(), &theme, "--", false);
            }
            // The first match wins, so later events of the same kind are not looked at.
            break;
        }
    }
    if (previousTitleText) previousTitleText->GetGameObject().SetActive(shown);
    if (previousAmountText) previousAmountText->GetGameObject().SetActive(shown);
    Engine::Spawn(PopulateLeaderboard(LeaderboardType::surgeScore, false), *this);
}

}  // namespace Quorvel::Common::Components
