// The home screen's goal strips and their claim (members of HomeScreen).

#include <algorithm>

#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "platform/attribution/IAttributionSdk.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NWNulls.h"
#include "src/Shared/Networking/Requests/ClaimUserProgressTrackerReward.h"
#include "src/Shared/Networking/Requests/GetUserProgressTrackers.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/IProgressTrackerService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Goals/GoalDataProvider.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Goals/ClaimTopBar.h"
#include "src/Shell/Goals/GoalCard.h"
#include "src/Shell/Goals/GoalCategoryContainer.h"
#include "src/Shell/Goals/GoalRewardAnimator.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "src/Shell/Goals/SeasonBoxProgressAnimator.h"
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"
#include "src/Shell/Home/HomeScreen.h"
#include "src/Shell/Home/HomeTemplates.h"

namespace Quorvel::Shell::Home {

using namespace Common;
using Goals::GoalCard;
using Goals::GoalCategoryContainer;
using Goals::SeasonGoalCategoryContainer;
using Networking::NWUserGoal;
using GoalState = NWUserGoal::GoalState;
using Services::ServiceLocator;
using Services::TaskScope;
using Utils::TaskExtensions;

namespace {

// Ties a task to the Screen scope. Code that awaits the result must expect
// OperationCanceledException and still undo its locks.
template <typename T>
Engine::Task<T> InScreenScope(Engine::Task<T> task) {
    return TaskExtensions::RunInScope(std::move(task), TaskScope::Screen);
}

// A goal without a category is not daily. The two names are the ones LoadDailyGoalCards selects
// by, so a claim takes the daily path just for goals of that strip.
bool IsDaily(const std::optional<std::string>& category) {
    return category && (*category == HomeScreen::TRAINING || *category == HomeScreen::SEASON_DAILY);
}

// Null when there is no screen manager or no top bar, so callers have to test it.
Views::Bars::TopBar* TopBarNow() {
    auto screens = ServiceLocator::Get<Views::ScreenManager>();
    return screens ? Views::Bars::ShellBars::TopBarOf(*screens) : nullptr;
}

// Awaits both strips' animations together; a strip that is missing or has no animator is left out.
// The Refs are taken by value so that they live in the coroutine's own frame.
Engine::Task<void> AnimateOutBoth(Engine::Ref<GoalCategoryContainer> daily,
                                  Engine::Ref<SeasonGoalCategoryContainer> season) {
    std::vector<Engine::Task<void>> all;
    if (daily && daily->Animator) all.push_back(daily->Animator->AnimateOut());
    if (season && season->Animator) all.push_back(season->Animator->AnimateOut());
    co_await Engine::WhenAll(std::move(all));
}

Engine::Task<void> AnimateInBoth(Engine::Ref<GoalCategoryContainer> daily,
                                 Engine::Ref<SeasonGoalCategoryContainer> season) {
    std::vector<Engine::Task<void>> all;
    if (daily && daily->Animator) all.push_back(daily->Animator->AnimateIn());
    if (season && season->Animator) all.push_back(season->Animator->AnimateIn());
    co_await Engine::WhenAll(std::move(all));
}

// Accepts null, so callers can pass a Ref's Get() without testing it.
void SetShown(GoalCategoryContainer* strip, bool shown) {
    if (strip) strip->GetGameObject().SetActive(shown);
}

}  // namespace

// The fallback counts only when the primary category has no goal at all, and the two are not
// mixed: one primary and three fallback goals give just the one. The order of the input is kept.
std::vector<NWUserGoal> HomeScreen::GetGoalsFor(const GoalList& goals, const std::string& primaryCategory,
                                                const std::string& fallbackCategory) {
    std::vector<NWUserGoal> selected;
    for (const auto& g : goals)
        if (g.Category && *g.Category == primaryCategory) selected.push_back(g);
    if (!selected.empty()) return selected;
    for (const auto& g : goals)
        if (g.Category && *g.Category == fallbackCategory) selected.push_back(g);
    return selected;
}

// The provider's data wins when there is one; otherwise these defaults are built from the strip's
// name, and a name other than HOME_SEASON gets the daily set.
Views::GoalContainerData HomeScreen::ContainerData(const std::string& name) const {
    if (auto* provider = Views::GoalDataProvider::Instance()) return provider->GetContainerData(name);
    Views::GoalContainerData data;
    data.Name = name;
    const bool season = name == HOME_SEASON;
    data.GoalCardTemplate = season ? "GoalCardSeason" : "GoalCard";
    data.GoalCategoryContainerTemplate =
        season ? HomeTemplates::HOME_SEASON_STRIP : HomeTemplates::HOME_DAILY_STRIP;
    data.ReverseCardOrder = season;
    data.RetainClaimedCards = season;
    data.DisplayStyle = season ? Views::GoalContainerDisplayStyle::SetsOfThree
                               : Views::GoalContainerDisplayStyle::FirstActive;
    return data;
}

// ---- refresh

Engine::Task<void> HomeScreen::RefreshGoalCards() {
    // A second call returns at once and does not wait for the refresh under way, so its caller
    // cannot take the cards as renewed.
    if (isUpdatingGoals) co_return;
    Engine::Ref<HomeScreen> self(this);
    isUpdatingGoals = true;
    SetInputEnabled(false, "RefreshGoalCards");
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        NWUserObjectives answer = co_await InScreenScope(
            api->ExecuteRequest(std::make_shared<Networking::Requests::GetUserProgressTrackers>()));
        // The flag and the input lock belong to the screen, so with the screen gone there is
        // nothing to release.
        if (!self) co_return;
        if (auto trackers = ServiceLocator::Get<Services::IProgressTrackerService>())
            trackers->ProgressTrackersUpdated(answer);
        PerformRefresh(answer);
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled read is not reported, but a screen that still exists must go on to the
        // release below or it would stay locked.
        if (!self) co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    // Released before the failure is reported: the handler is awaited, and until it ended another
    // refresh would be turned away by the flag.
    isUpdatingGoals = false;
    SetInputEnabled(true, "RefreshGoalCards");
    if (failure)
        co_await Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, "Exception fetching Goals: ", logger, true, true, Utils::Logger::Level::Error);
}

// Daily comes first because a newly built season strip takes the daily strip's object as its
// childRoot. The layout is rebuilt once both hold their final cards.
void HomeScreen::PerformRefresh(const NWUserObjectives& userProgressTrackers) {
    LoadDailyGoalCards(userProgressTrackers.Goals);
    LoadSeasonGoalCards(userProgressTrackers.Goals);
    ForceLayoutUpdate();
}

void HomeScreen::ForceLayoutUpdate() {
    if (auto* rect = LayoutRect()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (dailyGoalContainer && dailyGoalContainer->root)
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*dailyGoalContainer->root);
}

// Returns an empty strip, or null with no half-built object left behind. Its cards come from
// FillStrip, and the caller stores the Ref that makes later refreshes re-use it.
GoalCategoryContainer* HomeScreen::BuildStrip(const Views::GoalContainerData& data) {
    if (!goalContainer) return nullptr;
    auto* go = Engine::Templates::Instantiate(data.GoalCategoryContainerTemplate, goalContainer);
    auto* strip = go ? go->GetComponent<GoalCategoryContainer>() : nullptr;
    if (!strip) {
        if (go) Engine::GameObject::Destroy(go);
        logger.Warn("No goal strip template under " + data.GoalCategoryContainerTemplate);
        return nullptr;
    }
    strip->ContainerData = data;
    if (strip->text) strip->text->GetGameObject().SetActive(false);
    Engine::Ref<HomeScreen> self(this);
    // The subscription is kept until DropStrips clears the list. An expired goal leads to a new
    // read of both strips, not just of the one it was in.
    stripSubscriptions.push_back(strip->OnGoalExpired.Add([self] {
        if (self) Engine::Spawn(InScreenScope(self->RefreshGoalCards()), self->GetGameObject());
    }));
    return strip;
}

// Matches cards and goals by position, not by id. Five cards and three goals re-use cards 0 to 2
// and remove the last two; three cards and five goals re-use three and create two.
void HomeScreen::FillStrip(GoalCategoryContainer& strip, const std::vector<NWUserGoal>& selected,
                           const Views::GoalContainerData& data) {
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const NWUserGoal& goal = selected[i];
        GoalCard* card = i < strip.GoalCards.size() ? strip.GoalCards[i] : nullptr;
        if (!card) {
            card = CreateGoalCard(goal, strip, data);
            if (!card) continue;
            // Each new card goes to the front, so goals created in the order 1, 2, 3 stand as
            // siblings 3, 2, 1.
            if (data.ReverseCardOrder) card->GetGameObject().SetSiblingIndex(0);
            continue;
        }
        // A re-used card answers to its new goal's id only.
        for (auto it = goalCards.begin(); it != goalCards.end();)
            it = it->second.Get() == card ? goalCards.erase(it) : std::next(it);
        goalCards[goal.Id] = Engine::Ref<GoalCard>(card);
        card->Init(goal, true);
    }
    // Cards beyond the selection leave the strip.
    while (strip.GoalCards.size() > selected.size()) {
        // The card leaves the strip, the id map and the click map before it is destroyed, so no
        // entry is left that refers to a dead card.
        GoalCard* surplus = strip.GoalCards.back();
        strip.GoalCards.pop_back();
        for (auto it = goalCards.begin(); it != goalCards.end();)
            it = it->second.Get() == surplus ? goalCards.erase(it) : std::next(it);
        cardClicks.erase(surplus);
        Engine::GameObject::Destroy(&surplus->GetGameObject());
    }
    // Comes last because Init works on the whole card list: the season strip derives each segment
    // from the card before it and centres on one of them.
    strip.Init();
}

void HomeScreen::LoadDailyGoalCards(const GoalList& goals) {
    const auto selected = GetGoalsFor(goals, TRAINING, SEASON_DAILY);
    // An empty selection leaves an existing strip as it is, neither emptied nor hidden.
    if (selected.empty()) return;
    const auto data = ContainerData(HOME_DAILY);
    if (!dailyGoalContainer) {
        auto* strip = BuildStrip(data);
        if (!strip) return;
        dailyGoalContainer = Engine::Ref<GoalCategoryContainer>(strip);
    }
    // A claim may have hidden the strip, so a refill also brings it back.
    SetShown(dailyGoalContainer.Get(), true);
    FillStrip(*dailyGoalContainer, selected, data);
}

void HomeScreen::LoadSeasonGoalCards(const GoalList& goals) {
    const auto selected = GetGoalsFor(goals, TRAINING_SEASON, SEASON);
    if (selected.empty()) return;
    const auto data = ContainerData(HOME_SEASON);
    if (seasonGoalContainer) {
        // Only a claim's season animation shows the strip and hides it again;
        // a refresh (a goal's expiry, a re-read) fills it as it was built,
        // shown, and leaves it shown or hidden as it found it, so a hidden
        // strip does not come up over the featured event.
        const bool shown = seasonGoalContainer->GetGameObject().ActiveSelf();
        SetShown(seasonGoalContainer.Get(), true);
        FillStrip(*seasonGoalContainer, selected, data);
        SetShown(seasonGoalContainer.Get(), shown);
        return;
    }
    auto* built = BuildStrip(data);
    // BuildStrip asks only for the base type, so a template of the wrong kind shows up here; its
    // object is destroyed and the season strip stays unset.
    auto* strip = dynamic_cast<SeasonGoalCategoryContainer*>(built);
    if (!strip) {
        if (built) Engine::GameObject::Destroy(&built->GetGameObject());
        logger.Warn("The home season strip's template is not a season strip");
        return;
    }
    seasonGoalContainer = Engine::Ref<SeasonGoalCategoryContainer>(strip);
    // The box animation looks for the claimed daily card under childRoot. Without a daily strip it
    // stays null and the flight is left out.
    if (dailyGoalContainer) strip->childRoot = &dailyGoalContainer->GetGameObject();
    FillStrip(*strip, selected, data);
    // Built hidden: a claim's season animation shows it.
    SetShown(strip, false);
}

// Makes a card, gives it its goal and enters it in the strip, the click map and the id map. On
// failure it returns null with nothing registered, and FillStrip goes on to the next goal.
GoalCard* HomeScreen::CreateGoalCard(const NWUserGoal& goal, GoalCategoryContainer& container,
                                     const Views::GoalContainerData& containerData) {
    // A strip without a separate card holder takes the cards directly.
    Engine::GameObject* parent = container.container ? container.container : &container.GetGameObject();
    auto* go = Engine::Templates::Instantiate(containerData.GoalCardTemplate, parent);
    auto* card = go ? go->GetComponent<GoalCard>() : nullptr;
    if (!card) {
        if (go) Engine::GameObject::Destroy(go);
        logger.Warn("No goal card template under " + containerData.GoalCardTemplate);
        return nullptr;
    }
    card->Init(goal, true);
    Engine::Ref<HomeScreen> self(this);
    // Stored under the card's pointer, so that FillStrip can drop the subscription together with a
    // surplus card.
    cardClicks[card] = card->OnCardClicked.Add([self](const NWUserGoal& clicked) {
        if (self) self->HandleGoalCardClicked(clicked);
    });
    container.AddCard(card);
    goalCards[goal.Id] = Engine::Ref<GoalCard>(card);
    return card;
}

void HomeScreen::DropStrips() {
    // The old strips go with their cards; the next refresh builds new ones.
    if (dailyGoalContainer) Engine::GameObject::Destroy(&dailyGoalContainer->GetGameObject());
    if (seasonGoalContainer) Engine::GameObject::Destroy(&seasonGoalContainer->GetGameObject());
    // The Refs are reset at once, because the load methods build a new strip only when they find
    // them empty.
    dailyGoalContainer.Reset();
    seasonGoalContainer.Reset();
    goalCards.clear();
    cardClicks.clear();
    stripSubscriptions.clear();
}

// ---- taps and claims

void HomeScreen::HandleGoalCardClicked(const NWUserGoal& userGoal) {
    // Only a complete goal is claimed. A tap on an unfinished daily goal opens the box info, and
    // on another unfinished goal it does nothing.
    if (userGoal.ActiveState == GoalState::Complete) {
        // The claim goes once and is not tied to the screen's scope; what
        // follows it checks that the screen still exists.
        Engine::Spawn(ClaimGoal(userGoal));
        return;
    }
    if (IsDaily(userGoal.Category)) {
        Engine::Ref<HomeScreen> self(this);
        if (auto dialogs = ServiceLocator::Get<Views::DialogManager>())
            dialogs->ShowMysteryBoxInfo([self] {
                if (self) self->GoToArcade();
            });
    }
}

void HomeScreen::GoToArcade() {
    if (auto bar = ServiceLocator::Get<Services::BottomBarService>()) bar->ShowScreen(ARCADE_SCREEN);
}

// Sends the claim, then follows one of two paths. A daily goal keeps its strip while the season
// bar moves on; another goal animates both strips out and has them rebuilt. Both wait for the
// reward dialog before the top bar shows the gain. The goal is taken by value, since the coroutine
// outlives the click that passed it.
Engine::Task<void> HomeScreen::ClaimGoal(NWUserGoal goal) {
    Engine::Ref<HomeScreen> self(this);
    Engine::Ref<Views::Bars::TopBar> bar(TopBarNow());
    // The bar is held back so that ShowClaimOnTopBar can show the gain after the reveal; the
    // clean-up turns updating on again.
    if (bar) bar->AutoUpdate = false;
    SetInputEnabled(false, "ClaimGoal");
    std::exception_ptr failure;
    bool answered = false;
    try {
        auto api = ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        NWUserObjectives answer = co_await api->ExecuteRequest(
            std::make_shared<Networking::Requests::ClaimUserProgressTrackerReward>(goal.Id));
        // A refused answer counts as none: the goals and the player are read again.
        Goals::CheckClaimAnswer(answer);
        // Set only once the answer has passed the check. It separates a claim in doubt, which
        // needs a new read, from a later failure in the reveal or the animations, which does not.
        answered = true;
        // Runs even if the screen is gone, because the accepted claim changes the trackers all the
        // same.
        if (auto trackers = ServiceLocator::Get<Services::IProgressTrackerService>())
            trackers->ProgressTrackersUpdated(answer);
        if (self && answer.AwardedPrizes.Count() > 0) {
            Goals::RewardScreenState reveal;
            // Only the first awarded prize is revealed.
            reveal.Prize = answer.AwardedPrizes[0];
            reveal.Header = REWARD_HEADER;
            // The box picture comes from the prize the goal promised, not from the awarded one,
            // which is what the box turns out to hold.
            if (auto prizes = ServiceLocator::Get<Services::IPrizeService>();
                prizes && goal.Prizes.Count() > 0)
                reveal.BoxIcon = prizes->GetBoxSpriteFor(goal.Prizes[0]);
            auto dialogs = ServiceLocator::Get<Views::DialogManager>();
            // Started now and awaited later, so the cards can change behind the open dialog.
            // Without a dialog manager it stays empty and the wait ends at once.
            std::optional<Engine::TaskCompletionSource<void>> rewardShown;
            if (dialogs)
                rewardShown = Engine::Start(dialogs->ShowAsync<Goals::RewardScreen, Goals::RewardScreenState>(
                    Goals::RewardScreen::TEMPLATE_KEY, reveal));
            // Takes its source as a parameter and not as a capture: a coroutine lambda's captures
            // live in the lambda object, while parameters are kept in the coroutine's frame.
            auto awaitReward =
                [](std::optional<Engine::TaskCompletionSource<void>> shown) -> Engine::Task<void> {
                if (shown) co_await *shown;
            };
            if (IsDaily(goal.Category)) {
                // The claimed card gets its new state before the season animation starts, because
                // the flight begins at a claimed card of this strip.
                if (auto card = goalCards.find(goal.Id); card != goalCards.end() && card->second)
                    for (const auto& g : answer.Goals)
                        if (g.Id == goal.Id) card->second->Init(g, true);
                const auto seasonGoals = GetGoalsFor(answer.Goals, TRAINING_SEASON, SEASON);
                co_await InScreenScope(awaitReward(rewardShown));
                if (!self) co_return;
                std::vector<Engine::Task<void>> both;
                // The top bar's part is not tied to the Screen scope, while the strip animation
                // beside it is.
                both.push_back(Goals::ShowClaimOnTopBar(answer));
                both.push_back(InScreenScope(AnimateSeasonGoalProgress(seasonGoals)));
                co_await Engine::WhenAll(std::move(both));
                if (!self) co_return;
                // Only the daily strip is filled again; the season animation has already refreshed
                // its own active card.
                LoadDailyGoalCards(answer.Goals);
            } else {
                // The strips leave while the reward dialog is open. The season strip is hidden
                // straight after, the daily one only once the dialog has ended.
                co_await AnimateOutBoth(dailyGoalContainer, seasonGoalContainer);
                if (!self) co_return;
                SetShown(seasonGoalContainer.Get(), false);
                co_await awaitReward(rewardShown);
                if (!self) co_return;
                SetShown(dailyGoalContainer.Get(), false);
                std::optional<Engine::TaskCompletionSource<void>> unlockedShown;
                // Must be worked out before DropStrips, which clears the very container it reads.
                // It holds when the claimed goal sits on the strip's last card.
                const bool lastTraining = goal.Category && *goal.Category == TRAINING_SEASON &&
                                          seasonGoalContainer && !seasonGoalContainer->GoalCards.empty() &&
                                          seasonGoalContainer->GoalCards.back()->UserGoal().Id == goal.Id;
                if (lastTraining) {
                    Engine::Preferences::SetInt(POWER_PLAY_POPUP_VIEWED, 1);
                    if (auto attribution = ServiceLocator::Get<Platform::IAttributionSdk>()) {
                        attribution->SendEvent(
                            LEVEL_ACHIEVED_EVENT,
                            {{LEVEL_ATTRIBUTE, std::to_string(StateData::AppData.FtueGraduationRank)}});
                    } else {
                        logger.Warn("No attribution service: " + std::string(LEVEL_ACHIEVED_EVENT) +
                                    " not sent");
                    }
                    if (auto screens = ServiceLocator::Get<Views::ScreenManager>())
                        unlockedShown =
                            Engine::Start(screens->ShowAsync(std::string(POWER_PLAY_UNLOCKED_SCREEN)));
                }
                DropStrips();
                std::vector<Engine::Task<void>> both;
                both.push_back(Goals::ShowClaimOnTopBar(answer));
                // Runs without an await, so the new strips are in place before the waiting below
                // begins.
                PerformRefresh(answer);
                both.push_back(awaitReward(unlockedShown));
                co_await Engine::WhenAll(std::move(both));
                if (!self) co_return;
                // Left until the unlock screen, if there was one, has ended.
                SetPowerPlayContent();
            }
        }
    } catch (const Engine::OperationCanceledException&) {
        // Dismissed meanwhile: only the clean-up below.
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes before the screen check, since the bar can outlive this screen and would otherwise
    // stay frozen.
    if (bar) bar->AutoUpdate = true;
    if (!self) co_return;
    SetInputEnabled(true, "ClaimGoal");
    // A claim that failed leaves the strip as it was before the tap. When no
    // verdict came (a cut or unreadable answer, a time-out) the server may
    // still have taken the claim and paid it; when it refused, the goal was
    // not what the card showed. Either way the goals and the player's record
    // are read again so the cards and the bars show what the server holds;
    // the claim itself is not sent again. The reads start after the
    // clean-up, or the goals' refresh would find the claim's input held.
    if (failure && !answered) Engine::Spawn(InScreenScope(ReadAgainAfterFailedClaim()), GetGameObject());
    // A failure after an accepted answer is reported too, but starts no new read.
    if (failure)
        co_await Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, Utils::Format("Error while claiming goal: {0}", goal.Id), logger, false, true,
            Utils::Logger::Level::Error);
}

// Reads the goals first, then the player. RefreshGoalCards reports its own failures, so a failed
// goals read does not by itself keep the player from being read; if a refresh is already running,
// the call returns at once.
Engine::Task<void> HomeScreen::ReadAgainAfterFailedClaim() {
    Engine::Ref<HomeScreen> self(this);
    co_await RefreshGoalCards();
    if (!self) co_return;
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) co_return;
    // The read is bounded in time; without a result the last known player record stays.
    if (auto user = co_await Services::ReadUserWithin(std::move(api), Services::IN_DOUBT_READ_BOUND_MS,
                                                      "a failed goal claim"))
        StateData::SetLastUser(std::move(*user));
}

// Brings both strips in, lets the box animator move the season bar, and takes them out again
// unless the season goal is now complete. ClaimGoal runs it within the Screen scope, so an await
// in it may end in cancellation.
Engine::Task<void> HomeScreen::AnimateSeasonGoalProgress(std::vector<NWUserGoal> goals) {
    Engine::Ref<HomeScreen> self(this);
    // A local copy, so the strip that was shown is the one hidden at the end, even if the member
    // has since been reset or replaced.
    Engine::Ref<SeasonGoalCategoryContainer> season = seasonGoalContainer;
    if (!season) co_return;
    // Made active before AnimateIn, as the strip is kept hidden between claims.
    SetShown(season.Get(), true);
    co_await AnimateInBoth(dailyGoalContainer, season);
    if (!self || !season || !season->BoxProgressAnimator) co_return;
    Quorvel::List<NWUserGoal> list(std::move(goals));
    // Throws when the strip has no season card to fill; ClaimGoal then reports it as a failure
    // after an accepted claim.
    const bool complete = co_await season->BoxProgressAnimator->AnimateProgress(list);
    if (!self || !season) co_return;
    if (complete) co_return;  // both strips stay, so the season goal can be claimed
    // Leaves the filled bar in view for half a second before the strips go.
    co_await Engine::Delay(500);
    if (!self) co_return;
    co_await AnimateOutBoth(dailyGoalContainer, season);
    if (!self) co_return;
    // Only the season strip's object is switched off; the daily one is shown and filled again by
    // ClaimGoal.
    SetShown(season.Get(), false);
}

}  // namespace Quorvel::Shell::Home
