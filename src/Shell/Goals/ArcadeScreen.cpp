/*
 * Runs a scrolling screen of goal cards grouped in category containers, with a group of game cards
 * after them. A refresh reads the goals from the network, sorts them by category and compares each
 * category with the previous load, so known cards stay and departing ones can be swapped for new
 * ones with an animation. A tap on a goal card claims its reward or starts its action, and the
 * reply to a claim goes through the same loading path as a refresh. The flag isUpdatingGoals,
 * together with disabled input, keeps refreshes, claims and goal taps from overlapping. The work
 * runs in coroutines that can outlast the screen, so they test a reference to it after a wait
 * before they touch its members again.
 */
#include "src/Shell/Goals/ArcadeScreen.h"

#include <algorithm>
#include <random>

#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/attribution/IAttributionSdk.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/ClaimUserProgressTrackerReward.h"
#include "src/Shared/Networking/Requests/GetUserProgressTrackers.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/BoundedUserRead.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/ILocalNotificationService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/IProgressTrackerService.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/TextBounds.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Bars/TopBar.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Goals/GoalDataProvider.h"
#include "src/Shared/Views/Goals/TutorialConfig.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Goals/ClaimTopBar.h"
#include "src/Shell/Goals/GameCard.h"
#include "src/Shell/Goals/GoalCard.h"
#include "src/Shell/Goals/GoalCategoryContainer.h"
#include "src/Shell/Goals/GoalTemplates.h"
#include "src/Shell/Goals/GoalsLayout.h"
#include "src/Shell/Goals/RewardScreen.h"
#include "src/Shell/Goals/SeasonBoxProgressAnimator.h"
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using namespace Common::Sequencing;
using namespace Common::Sequencing::Extensions::Async;
using Networking::NWUserGoal;
using GoalState = NWUserGoal::GoalState;
using Services::ServiceLocator;
using Services::TaskScope;

namespace {

// Awaits the task through the Screen scope when the scope service is registered and directly when
// it is not, so the caller gets the result either way.
template <typename T>
Engine::Task<T> InScreenScope(Engine::Task<T> task) {
    auto scopes = ServiceLocator::Get<Services::IScopedExecutionService>();
    if (!scopes) co_return co_await std::move(task);
    co_return co_await scopes->RunInScope(std::move(task), TaskScope::Screen);
}

// The same fallback for tasks without a result, such as loads and animations. Either way it
// returns only when the task has ended, so callers can rely on the order of their steps.
Engine::Task<void> InScreenScopeVoid(Engine::Task<void> task) {
    auto scopes = ServiceLocator::Get<Services::IScopedExecutionService>();
    if (!scopes) {
        co_await std::move(task);
        co_return;
    }
    co_await scopes->RunInScope(std::move(task), TaskScope::Screen);
}

// The same for a future instead of a task: RunInScope takes the future as it is, while without the
// service Async turns it into something that can be awaited.
Engine::Task<void> AwaitScoped(FutureRef<> future) {
    auto scopes = ServiceLocator::Get<Services::IScopedExecutionService>();
    if (scopes) {
        co_await scopes->RunInScope(std::move(future), TaskScope::Screen);
    } else {
        co_await Async(std::move(future));
    }
}

// Drops the bool that AnimateProgress yields, so the animation can be passed to InScreenScopeVoid
// and collected with the void tasks of a claim.
Engine::Task<void> Discard(Engine::Task<bool> task) {
    (void)co_await std::move(task);
}

// Goals of these two categories are boxes: a tap on one that is not Complete opens the mystery box
// dialog instead of running its action, and its claim fills the season strip its container sits
// in. A goal without a category is not a box.
bool IsBoxCategory(const std::optional<std::string>& category) {
    return category &&
           (*category == ArcadeScreen::TRAINING_HEADER || *category == ArcadeScreen::SEASON_DAILY);
}

// Without a provider the container still gets its name and the two standard templates; the
// remaining fields keep the defaults of GoalContainerData.
Views::GoalContainerData ContainerDataFor(const std::string& name) {
    if (auto* provider = Views::GoalDataProvider::Instance()) return provider->GetContainerData(name);
    Views::GoalContainerData data;
    data.Name = name;
    data.GoalCardTemplate = GoalTemplates::GOAL_CARD;
    data.GoalCategoryContainerTemplate = GoalTemplates::CATEGORY_CONTAINER;
    return data;
}

// Decides whether a goal counts as visible. Inactive goals do not, and Claimed ones do only in
// containers that retain claimed cards. A category in which no goal passes this test loses its
// container.
bool Shows(const NWUserGoal& goal, bool retainClaimed) {
    return goal.ActiveState != GoalState::Inactive &&
           (goal.ActiveState != GoalState::Claimed || retainClaimed);
}

}  // namespace

// Matches the whole text with its case, so "Play_Random" is found but "play_random" is not. Text
// without a match, the empty text of a goal with no action included, becomes None, which the tap
// handler only logs.
ArcadeScreen::ObjectiveAction ArcadeScreen::ParseAction(const std::string& text) {
    static const std::pair<const char*, ObjectiveAction> names[] = {
        {"None", ObjectiveAction::None},
        {"Play_MagnetGame", ObjectiveAction::Play_MagnetGame},
        {"Play_ShootingGalleryGame", ObjectiveAction::Play_ShootingGalleryGame},
        {"Play_AsteroidGame", ObjectiveAction::Play_AsteroidGame},
        {"Play_OmbritGame", ObjectiveAction::Play_OmbritGame},
        {"Play_Random", ObjectiveAction::Play_Random},
        {"Go_To_Tower", ObjectiveAction::Go_To_Tower},
        {"Go_To_Settings", ObjectiveAction::Go_To_Settings},
    };
    for (const auto& [name, action] : names)
        if (text == name) return action;
    return ObjectiveAction::None;
}

// ---- lifecycle

void ArcadeScreen::OnStart() {
    ScreenView<>::OnStart();
    // The list stays hidden until ActivateAsync has finished the first load, so the player does
    // not watch the cards being built.
    if (scrollView) scrollView->SetActive(false);
    if (!cardContainer) return;
    // Game cards are made once, here, from the games of the last known user. Goal loads do not
    // rebuild them; a successful claim only updates their lock state.
    for (const auto& [gameId, game] : StateData::LastUser().AvailableGames) {
        auto* go = Engine::Templates::Instantiate(GoalTemplates::GAME_CARD, cardContainer);
        auto* card = go ? go->GetComponent<GameCard>() : nullptr;
        if (!card) continue;
        card->Init(gameId, game.IsUnlocked);
        // The handler holds a plain pointer to the screen, so its subscription is kept in a list
        // that OnTeardown clears.
        subscriptions.push_back(card->OnCardClicked.Add([this](const std::string& type) { PlayGame(type); }));
        gameCards[gameId] = card;
    }
}

// Input goes off before the load is started and comes back at the end of RefreshGoalCards, whether
// that load succeeded or failed.
void ArcadeScreen::Activate() {
    View::Activate();
    SetInputEnabled(false);
    Engine::Spawn(ActivateAsync(), GetGameObject());
}

// Waits for a full reload and only then shows the list. A failed load also ends here, because
// RefreshGoalCards handles its errors itself, so the list with the game cards appears even then.
Engine::Task<void> ArcadeScreen::ActivateAsync() {
    Engine::Ref<ArcadeScreen> self(this);
    co_await RefreshGoalCards(true);
    if (!self) co_return;
    if (scrollView) scrollView->SetActive(true);
    // If the screen is inactive at this point the rebuild is left to Update, which does it once
    // the object is active in the hierarchy.
    if (GetGameObject().ActiveInHierarchy()) {
        ForceLayoutUpdate();
    } else {
        requiresLayoutUpdate = true;
    }
}

// The bottom bar follows this screen's input only while this screen holds it. Without that test a
// screen in the background could lock or unlock the bar while another one is using it.
void ArcadeScreen::SetInputEnabled(bool value) {
    View::SetInputEnabled(value);
    if (auto screens = ServiceLocator::Get<Views::ScreenManager>(); screens && screens->HoldsBottomBar(*this))
        if (auto* bar = Views::Bars::ShellBars::BottomBarOf(*screens))
            bar->SetInputEnabled(value, true, false);
}

void ArcadeScreen::Update() {
    // The flag is a single request: it is cleared before the animation is started, so later frames
    // do not start it again. If there is no season container or animator the request is dropped,
    // not kept for later.
    if (animateSeasonProgress) {
        animateSeasonProgress = false;
        if (seasonGoalCategoryContainer && seasonGoalCategoryContainer->BoxProgressAnimator)
            Engine::Spawn(
                InScreenScopeVoid(
                    Discard(seasonGoalCategoryContainer->BoxProgressAnimator->AnimateProgress(std::nullopt))),
                GetGameObject());
    }
    // The flag is cleared only after a rebuild, so a request made while the screen is inactive
    // waits until it is active.
    if (requiresLayoutUpdate && GetGameObject().ActiveInHierarchy()) {
        ForceLayoutUpdate();
        requiresLayoutUpdate = false;
    }
}

void ArcadeScreen::OnTeardown() {
    ScreenView<>::OnTeardown();
    // Card and container handlers refer to this screen, and the card handlers do so through a
    // plain pointer, so both lists are emptied when the screen is torn down.
    subscriptions.clear();
    cardSubscriptions.clear();
    Tasks::KillActiveTasksForSource();
}

// Rebuilds the screen's own rect first, then the scrolling column, then each category container.
// Missing rects are skipped, so it can be called before any category exists.
void ArcadeScreen::ForceLayoutUpdate() {
    if (auto* rect = LayoutRect()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (rootLayoutGroup)
        if (auto* rect = rootLayoutGroup->GetTransformAs<Engine::RectTransform>())
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    for (const auto& [name, container] : goalCardContainers)
        if (container->root) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*container->root);
}

// A claim switches this off at its start and on again in its clean-up. With no screen manager or
// no top bar it does nothing.
void ArcadeScreen::SetTopBarAutoUpdate(bool value) {
    if (auto screens = ServiceLocator::Get<Views::ScreenManager>())
        if (auto* bar = Views::Bars::ShellBars::TopBarOf(*screens)) bar->AutoUpdate = value;
}

// Takes one slot of the number of cards that may be built in a frame, waiting for a later frame
// when none is left. With a limit of 2, the first two calls in a frame pass at once and the third
// resumes in a later frame, where it takes the first slot.
Engine::Task<void> ArcadeScreen::CardBudget() {
    // A build goes on in the screen scope's task after the screen's own task
    // has been cancelled, so the screen can be gone when a frame wait ends;
    // the callers check it again before they build.
    Engine::Ref<ArcadeScreen> self(this);
    // The count belongs to the frame stored in budgetFrame; a call in another frame starts again
    // from zero.
    if (Engine::Time::FrameCount() != budgetFrame) {
        budgetFrame = Engine::Time::FrameCount();
        cardsBuiltInFrame = 0;
    }
    // A loop and not a single wait, because several builds may resume in the same frame: the first
    // resets the count, and a later one can find the slots used up again and must wait once more.
    while (cardsBuiltInFrame >= CARDS_BUILT_PER_FRAME) {
        co_await Engine::NextFrame();
        if (!self) co_return;
        if (Engine::Time::FrameCount() != budgetFrame) {
            budgetFrame = Engine::Time::FrameCount();
            cardsBuiltInFrame = 0;
        }
    }
    ++cardsBuiltInFrame;
}

// Starts the time base for replacementStarts, which holds, in seconds since this moment, when each
// replaced card began to leave. Both are reset together so times of two loads do not mix.
void ArcadeScreen::ResetLoadClock() {
    replacementStarts.clear();
    loadStartedAt = Engine::Time::UnscaledTime();
}

// ---- refresh

Engine::Task<void> ArcadeScreen::RefreshGoalCards(bool forceRefreshAll) {
    // A refresh asked for while a refresh or claim is running is dropped, not queued. Callers that
    // need fresh goals must therefore clear the flag first or check lastRefreshRead afterwards.
    if (isUpdatingGoals) co_return;
    isUpdatingGoals = true;
    Engine::Ref<ArcadeScreen> self(this);
    // The exception is stored because co_await is not allowed inside a catch handler; the error
    // dialog is awaited after the try block.
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        // Becomes true only once the reply has arrived. Errors do not leave this method, so
        // ClaimRewardAsync needs this flag to tell freshly read goals from a failed read.
        lastRefreshRead = false;
        NWUserObjectives objectives = co_await InScreenScope(
            api->ExecuteRequest(std::make_shared<Networking::Requests::GetUserProgressTrackers>()));
        if (!self) co_return;
        lastRefreshRead = true;
        if (auto trackers = ServiceLocator::Get<Services::IProgressTrackerService>())
            trackers->ProgressTrackersUpdated(objectives);
        co_await InScreenScopeVoid(PerformRefresh(std::move(objectives), forceRefreshAll));
    } catch (const Engine::OperationCanceledException&) {
        // The screen went (or its scope was cancelled): nothing to tell the player.
        if (self) logger.Info("Goals refresh cancelled");
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        Layout::LogException(logger, Utils::Logger::Level::Error, "Exception updating Goals: ", failure);
        if (auto dialogs = ServiceLocator::Get<Views::DialogManager>()) co_await dialogs->ShowError(failure);
        if (!self) co_return;
    }
    // PerformRefresh has already done this on success. It is repeated for the ways that skip its
    // end, a failed request or a cancelled load, which would otherwise leave the screen locked.
    isUpdatingGoals = false;
    SetInputEnabled(true);
}

// Turns a reply already in hand into cards, with goal taps blocked for as long as that takes. The
// layout is rebuilt before input returns, so taps meet the cards in their final places.
Engine::Task<void> ArcadeScreen::PerformRefresh(NWUserObjectives objectives, bool forceRefreshAll) {
    Engine::Ref<ArcadeScreen> self(this);
    isUpdatingGoals = true;
    SetInputEnabled(false);
    co_await InScreenScopeVoid(LoadGoalCards(objectives.Goals, forceRefreshAll));
    if (!self) co_return;
    ForceLayoutUpdate();
    isUpdatingGoals = false;
    SetInputEnabled(true);
}

// ---- loading the goals

Engine::Task<void> ArcadeScreen::LoadGoalCards(Goals goals, bool forceRefreshAll) {
    // Groups the served goals by category and then updates the containers one after another. A
    // full refresh first throws away all goal cards and containers, so everything is built anew; a
    // partial one keeps the cards whose goals are still there and changes only the rest.
    Engine::Ref<ArcadeScreen> self(this);
    newCategorizedGoals.clear();
    ResetLoadClock();
    std::map<int, NWUserGoal> newGoalsById;
    if (forceRefreshAll) {
        // The objects are destroyed while the maps still lead to them; only then are the maps
        // emptied. Clearing first would leave the old cards on screen with nothing pointing to
        // them.
        for (auto& [id, card] : goalCards)
            if (card) Engine::GameObject::Destroy(&card->GetGameObject());
        for (auto& [name, container] : goalCardContainers)
            Engine::GameObject::Destroy(&container->GetGameObject());
        goalCards.clear();
        cardSubscriptions.clear();
        goalsById.clear();
        goalCardContainers.clear();
        categorizedGoals.clear();
        categoryOrder.clear();
        // This is a plain pointer to one of the containers just destroyed, so it has to go with
        // them. GetGoalContainer sets it again when a season container is next asked for.
        seasonGoalCategoryContainer = nullptr;
    }
    // Categories seen before keep their place and new ones are appended. Those missing from this
    // reply are still visited below, with an empty list of new goals, and that is how their old
    // cards and container are removed.
    std::vector<std::string> order = categoryOrder;
    std::size_t leftOut = 0;
    for (const auto& served : goals) {
        if (!served.Category || served.Category->empty()) continue;  // shown in no container
        // The shortened name is the key from here on, for grouping, for the container map and in
        // the stored goal. Two long names that are equal after the cut share one container.
        std::string category = Engine::Utf8::Clamp(*served.Category, CATEGORY_NAME_LENGTH);
        auto& inCategory = newCategorizedGoals[category];
        const bool known = std::find(order.begin(), order.end(), category) != order.end();
        // Two limits apply: a full category takes no more goals, and a new category is refused
        // once the maximum number is reached. Categories kept from earlier loads count towards
        // that maximum, while further goals of a known category are still accepted.
        if (inCategory.size() >= static_cast<std::size_t>(MAX_CARDS_PER_CATEGORY) ||
            (!known && order.size() >= static_cast<std::size_t>(MAX_CATEGORIES))) {
            // The lookup above created an entry for a refused new category, and it is removed
            // again here. The reference inCategory is invalid after that, so the loop must go on
            // to the next goal without using it.
            if (inCategory.empty()) newCategorizedGoals.erase(category);
            ++leftOut;
            continue;
        }
        NWUserGoal goal = served;
        goal.Category = category;
        if (goal.Description) goal.Description = Utils::TextBounds::Message(*goal.Description);
        // Copied into the map before the goal is moved into its category's list; in the other
        // order the map would receive a moved-from goal.
        newGoalsById[goal.Id] = goal;
        inCategory.push_back(std::move(goal));
        if (!known) order.push_back(std::move(category));
    }
    if (leftOut > 0)
        logger.Warn(Utils::Format("{0} goals of the reply are not shown: at most {1} categories of {2} cards",
                                  leftOut, MAX_CATEGORIES, MAX_CARDS_PER_CATEGORY));
    for (const auto& category : order) {
        // The count test keeps operator[] from adding empty entries to the map for categories the
        // reply does not contain.
        auto fresh =
            newCategorizedGoals.count(category) ? newCategorizedGoals[category] : std::vector<NWUserGoal>{};
        auto previous =
            categorizedGoals.count(category) ? categorizedGoals[category] : std::vector<NWUserGoal>{};
        // Awaited in turn, so the card animations of one category end before the next category is
        // touched.
        co_await LoadGoalsForCategory(category, newGoalsById, std::move(fresh), std::move(previous));
        if (!self) co_return;
    }
    categoryOrder = order;
    // Each container found moves to the front of its own parent, so the last name in the list ends
    // up first. With only the dailies and the training season under one parent, the dailies go to
    // 0, then the training season takes 0 and pushes them to 1.
    for (const char* name : {DAILIES_HEADER, SEASON_HEADER, TRAINING_HEADER, TRAINING_SEASON_HEADER}) {
        auto it = goalCardContainers.find(name);
        if (it != goalCardContainers.end()) it->second->GetGameObject().SetSiblingIndex(0);
    }
    // Puts the group of game cards behind all goal containers, including those added by this load:
    // with 5 children it moves to index 4.
    if (cardContainer && cardContainer->Parent())
        cardContainer->SetSiblingIndex(cardContainer->Parent()->ChildCount() - 1);
}

Engine::Task<void> ArcadeScreen::LoadGoalsForCategory(std::string category,
                                                      std::map<int, NWUserGoal> newGoalsById,
                                                      std::vector<NWUserGoal> newGoals,
                                                      std::vector<NWUserGoal> existingGoals) {
    // Compares the category's previous goals with the reply and sorts them into kept, removed and
    // added. If goals 1, 2 and 3 were shown and the reply has 2 and 4, card 2 stays, 4 replaces 1
    // with an animation, and 3 is destroyed without one. newGoalsById covers the goals of the
    // whole reply, newGoals only those of this category.
    Engine::Ref<ArcadeScreen> self(this);
    const Views::GoalContainerData data = ContainerDataFor(category);
    GoalCategoryContainer* container = GetGoalContainer(data);
    if (!container) co_return;
    // The container can be destroyed during one of the waits below, so this reference is tested
    // after them instead of trusting the plain pointer.
    Engine::Ref<GoalCategoryContainer> containerRef(container);
    container->ContainerData = data;
    // The container's list is filled again from nothing: kept cards first, in the order of the
    // previous load, then replacements, then additions.
    container->ClearCards();

    // Goals of the previous load are kept or removed, whatever their id (an
    // id below 1 included), so none of their cards stays on screen outside
    // the container's list.
    std::vector<int> removed, added;
    for (const auto& previous : existingGoals) {
        auto it = newGoalsById.find(previous.Id);
        // A goal is dropped when the reply lacks it, or when it has gone from Complete to Claimed
        // in a container that does not retain claimed cards. The same change in a container that
        // retains them keeps the card and only shows its new state.
        const bool kept = it != newGoalsById.end() &&
                          !(it->second.ActiveState == GoalState::Claimed &&
                            previous.ActiveState == GoalState::Complete && !data.RetainClaimedCards);
        if (kept) {
            auto card = goalCards.find(previous.Id);
            if (card != goalCards.end() && card->second) {
                card->second->Init(it->second, true);
                container->AddCard(card->second.Get());
            }
        } else {
            removed.push_back(previous.Id);
        }
    }
    // goalsById holds the goals that already have a card, so a kept goal is not added a second
    // time.
    for (const auto& goal : newGoals)
        if (!goalsById.count(goal.Id) && Shows(goal, data.RetainClaimedCards)) added.push_back(goal.Id);

    std::vector<std::pair<int, int>> pairs;
    {
        // Advances only when a pair is made, so a removed goal whose card no longer exists does
        // not use up an arrival. With removed 1 and 3, added 4, and no card for 1, the pair is 3
        // and 4.
        std::size_t next = 0;
        for (int oldId : removed) {
            if (next >= added.size()) break;
            auto card = goalCards.find(oldId);
            if (card == goalCards.end() || !card->second) continue;
            pairs.emplace_back(oldId, added[next++]);
        }
    }
    std::vector<FutureRef<>> replacements;
    std::vector<Engine::Ref<GoalCard>> leaving;
    // Departing cards move here, out of the column's layout, so the new card can take the slot at
    // once while the old one is still animating. In the template this is the scroll viewport, two
    // levels above the game cards; if that chain is missing it is the screen itself.
    Engine::GameObject* outside =
        cardContainer && cardContainer->Parent() && cardContainer->Parent()->Parent()
            ? cardContainer->Parent()->Parent()
            : &GetGameObject();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [oldId, newId] = pairs[i];
        co_await CardBudget();
        if (!self || !containerRef) co_return;
        GoalCard* oldCard = goalCards[oldId].Get();
        // Skipping leaves both ids in their lists, because they are struck off only further down.
        // The loops after this one then clean up the old goal and try the new one as an ordinary
        // addition. The same holds when the new card cannot be created.
        if (!oldCard) continue;
        GoalCard* newCard = CreateGoalCard(newGoalsById[newId], *container, data);
        if (!newCard) continue;
        container->AddCard(newCard);
        auto& oldObject = oldCard->GetGameObject();
        // The old card's index and local position have to be read while it still sits in the
        // container; after the change of parent they would describe another place.
        newCard->GetGameObject().SetSiblingIndex(oldObject.GetSiblingIndex());
        newCard->GetGameObject().GetTransform().SetLocalPosition(oldObject.GetTransform().LocalPosition());
        // The world position is saved before the parent changes and restored after it, so the card
        // stays where the player saw it.
        const Engine::Vector3 at = oldObject.GetTransform().Position();
        oldObject.SetParent(outside);
        oldObject.GetTransform().SetPosition(at);
        removed.erase(std::find(removed.begin(), removed.end(), oldId));
        added.erase(std::find(added.begin(), added.end(), newId));

        auto out = oldCard->AnimateOutReplace();
        Engine::Ref<ArcadeScreen> screen(this);
        // Runs when the leaving animation begins, which may be after the screen is gone; hence the
        // reference and not a plain this.
        out->OnStarted([screen] {
            if (screen)
                screen->replacementStarts.push_back(
                    static_cast<float>(Engine::Time::UnscaledTime() - screen->loadStartedAt));
        });
        // The new card starts to enter REPLACE_IN_DELAY after the old one starts to leave, since
        // both chains run together in the All below.
        auto in = Tasks::Chain({Tasks::Wait(REPLACE_IN_DELAY), newCard->AnimateInReplace()});
        // Pairs start one after another: with a first delay of 1 and a stagger of 0.5, pair 0
        // would start after 1, pair 1 after 1.5 and pair 2 after 2.
        replacements.push_back(
            Tasks::Chain({Tasks::Wait(REPLACE_FIRST_DELAY + REPLACE_STAGGER * static_cast<float>(i)),
                          Tasks::All({out, in})}));
        // The maps forget the old card now, which also ends its tap subscription, so this list is
        // what still leads to it until it is destroyed after the animations.
        leaving.emplace_back(oldCard);
        goalCards.erase(oldId);
        goalsById.erase(oldId);
        cardSubscriptions.erase(oldId);
    }
    // What is left here found no replacement. These cards go at once, without an animation, and
    // ids whose card no longer exists are cleared from the maps too.
    for (int id : removed) {
        auto card = goalCards.find(id);
        if (card != goalCards.end() && card->second)
            Engine::GameObject::Destroy(&card->second->GetGameObject());
        goalCards.erase(id);
        goalsById.erase(id);
        cardSubscriptions.erase(id);
    }
    std::vector<FutureRef<>> arrivals;
    for (int id : added) {
        // The reference stays valid across the wait below because newGoalsById was passed by value
        // and lives as long as this coroutine.
        const NWUserGoal& goal = newGoalsById[id];
        // Shows rules out only Inactive and unretained Claimed goals; this test also refuses a
        // state outside the range from Active to Locked.
        if (goal.ActiveState < GoalState::Active || goal.ActiveState > GoalState::Locked) continue;
        co_await CardBudget();
        if (!self || !containerRef) co_return;
        GoalCard* card = CreateGoalCard(goal, *container, data);
        if (!card) continue;
        container->AddCard(card);
        // Each new card goes to the front, so goals added as 4, 5 appear as 5, 4.
        if (data.ReverseCardOrder) card->GetGameObject().SetSiblingIndex(0);
        if (!removed.empty()) arrivals.push_back(card->AnimateInReplace());
    }
    newCategorizedGoals.erase(category);
    // Becomes the previous list of the next load. It holds the goals without a card as well, which
    // is why the code above looks up each card before using it.
    categorizedGoals[category] = newGoals;
    const bool empty = std::none_of(newGoals.begin(), newGoals.end(),
                                    [&](const NWUserGoal& g) { return Shows(g, data.RetainClaimedCards); });
    if (!data.ParentContainer.empty()) {
        // The parent is created on demand, so a nested category may come before its parent in the
        // order.
        GoalCategoryContainer* parent = GetGoalContainer(ContainerDataFor(data.ParentContainer));
        // A container named as its own parent must not be attached to itself, and a parent without
        // a childRoot leaves this one where it is.
        if (parent && parent != container && parent->childRoot)
            container->GetGameObject().SetParent(parent->childRoot);
    }
    if (!empty) container->Init();

    // The old cards may be destroyed only after their leaving animations, so the replacements are
    // awaited first. A single future is awaited directly, without wrapping it in All.
    if (!replacements.empty()) {
        co_await AwaitScoped(replacements.size() == 1 ? replacements.front() : Tasks::All(replacements));
        if (!self) co_return;
    }
    for (auto& old : leaving)
        if (old) Engine::GameObject::Destroy(&old->GetGameObject());
    if (!arrivals.empty()) {
        co_await AwaitScoped(arrivals.size() == 1 ? arrivals.front() : Tasks::All(arrivals));
        if (!self) co_return;
    }
    // A category with nothing visible gives up its container. The cards still in it are removed
    // from the maps first, because destroying the container takes them along and their ids can no
    // longer be read from its list.
    if (empty && containerRef) {
        for (auto* card : containerRef->GoalCards) {
            const int id = card->UserGoal().Id;
            goalCards.erase(id);
            goalsById.erase(id);
            cardSubscriptions.erase(id);
        }
        // The shortcut to the season container must be cleared before that container goes, or
        // Update and SeasonStripFor would use a destroyed object.
        if (seasonGoalCategoryContainer == containerRef.Get()) seasonGoalCategoryContainer = nullptr;
        Engine::GameObject::Destroy(&containerRef->GetGameObject());
        goalCardContainers.erase(category);
    }
}

// Finds the container by name or builds it under the column. Returns null when the template is
// missing or lacks the component, after destroying what was created; callers must handle that.
GoalCategoryContainer* ArcadeScreen::GetGoalContainer(const Views::GoalContainerData& containerData) {
    auto found = goalCardContainers.find(containerData.Name);
    GoalCategoryContainer* container = found != goalCardContainers.end() ? found->second : nullptr;
    if (!container) {
        auto* go =
            Engine::Templates::Instantiate(containerData.GoalCategoryContainerTemplate, rootLayoutGroup);
        container = go ? go->GetComponent<GoalCategoryContainer>() : nullptr;
        if (!container) {
            logger.Error("No goal container template " + containerData.GoalCategoryContainerTemplate +
                         " for " + containerData.Name);
            if (go) Engine::GameObject::Destroy(go);
            return nullptr;
        }
        Engine::Ref<ArcadeScreen> self(this);
        // When a goal expires the goals are read again without a full rebuild, so unaffected cards
        // stay in place. Taking part in the subscriptions list, the handler lives until the screen
        // is torn down.
        subscriptions.push_back(container->OnGoalExpired.Add([self] {
            if (self) Engine::Spawn(InScreenScopeVoid(self->RefreshGoalCards(false)), self->GetGameObject());
        }));
        // Category names come from the reply, so they are escaped to be shown as plain text and
        // not read as markup.
        if (container->text) container->text->SetText(Engine::RichText::Escape(containerData.Name));
        goalCardContainers[containerData.Name] = container;
    }
    // Done for found containers as well as new ones, so the title follows the current season name.
    // The cast gives null when the template is not a season container, and users of the pointer
    // test for that.
    if (containerData.Name == SEASON_HEADER || containerData.Name == TRAINING_SEASON_HEADER) {
        seasonGoalCategoryContainer = dynamic_cast<SeasonGoalCategoryContainer*>(container);
        if (container->text)
            if (auto trackers = ServiceLocator::Get<Services::IProgressTrackerService>())
                container->text->SetText(Engine::RichText::Escape(trackers->ActiveSeasonName()));
    }
    return container;
}

// Builds a card and enters it in the three maps keyed by goal id, but does not add it to the
// container's own list: the caller does. On failure the maps are untouched and the result is null.
GoalCard* ArcadeScreen::CreateGoalCard(const NWUserGoal& goal, GoalCategoryContainer& container,
                                       const Views::GoalContainerData& containerData) {
    auto* go = Engine::Templates::Instantiate(containerData.GoalCardTemplate, container.container);
    auto* card = go ? go->GetComponent<GoalCard>() : nullptr;
    if (!card) {
        logger.Error("No goal card template " + containerData.GoalCardTemplate);
        if (go) Engine::GameObject::Destroy(go);
        return nullptr;
    }
    goalCards[goal.Id] = Engine::Ref<GoalCard>(card);
    goalsById[goal.Id] = goal;
    card->Init(goal, true);
    // Kept by goal id, so the handler of one card can be dropped when its goal leaves without
    // disturbing the others.
    cardSubscriptions[goal.Id] =
        card->OnCardClicked.Add([this](const NWUserGoal& g) { HandleGoalCardClicked(g); });
    return card;
}

// ---- taps

void ArcadeScreen::HandleGoalCardClicked(const NWUserGoal& userGoal) {
    // During a load or a claim the tapped card may be about to change or go, so the tap is
    // ignored. The order of the tests below matters: a Complete goal is claimed whatever its
    // category or action.
    if (isUpdatingGoals) return;
    const std::string actionText = userGoal.Data.Action.value_or("");
    const ObjectiveAction action = ParseAction(actionText);
    if (userGoal.ActiveState == GoalState::Complete) {
        ClaimReward(userGoal.Id);
        return;
    }
    // Comes before the test for Claimed, so a box that has already been claimed still explains
    // itself when tapped, while another claimed goal does nothing.
    if (IsBoxCategory(userGoal.Category)) {
        if (auto dialogs = ServiceLocator::Get<Views::DialogManager>()) dialogs->ShowMysteryBoxInfo();
        return;
    }
    if (userGoal.ActiveState == GoalState::Claimed) return;
    switch (action) {
        case ObjectiveAction::Play_MagnetGame:
            PlayGame("MagnetGame");
            break;
        case ObjectiveAction::Play_ShootingGalleryGame:
            PlayGame("ShootingGalleryGame");
            break;
        case ObjectiveAction::Play_AsteroidGame:
            PlayGame("AsteroidGame");
            break;
        case ObjectiveAction::Play_OmbritGame:
            PlayGame("OmbritGame");
            break;
        case ObjectiveAction::Play_Random: {
            std::vector<std::string> unlocked;
            for (const auto& [gameId, game] : StateData::LastUser().AvailableGames)
                if (game.IsUnlocked) unlocked.push_back(gameId);
            if (unlocked.empty()) {
                logger.Warn(
                    Utils::Format("Could start game for instanceId:{0} action:{1}", userGoal.Id, actionText));
                break;
            }
            int index = 0;
            // PickIndex can replace the random choice. Its result is clamped to the list: with 3
            // unlocked games, 7 becomes 2 and -1 becomes 0.
            if (PickIndex) {
                index = std::clamp(PickIndex(static_cast<int>(unlocked.size())), 0,
                                   static_cast<int>(unlocked.size()) - 1);
            } else {
                // Seeded once and kept for later taps. The distribution includes both ends, hence
                // size minus 1.
                static std::mt19937 random{std::random_device{}()};
                index = std::uniform_int_distribution<int>(0, static_cast<int>(unlocked.size()) - 1)(random);
            }
            PlayGame(unlocked[static_cast<std::size_t>(index)]);
            break;
        }
        case ObjectiveAction::Go_To_Tower:
            DismissGroup();
            if (auto bar = ServiceLocator::Get<Services::BottomBarService>()) bar->ShowScreen("HomeScreen");
            break;
        case ObjectiveAction::Go_To_Settings: {
            auto screens = ServiceLocator::Get<Views::ScreenManager>();
            if (!screens) break;
            Engine::Ref<ArcadeScreen> self(this);
            // Closing the settings reloads all goals. The callback can come after this screen is
            // gone, so it tests the reference first.
            screens->Show(SETTINGS_SCREEN, [self] {
                if (self) Engine::Spawn(self->RefreshGoalCards(true));
            });
            break;
        }
        case ObjectiveAction::None:
            logger.Warn("Action not supported:" + actionText);
            break;
    }
}

void ArcadeScreen::PlayGame(const std::string& gameType) {
    Engine::Spawn(PlayGameAsync(gameType), GetGameObject());
}

// Passes through three stages: a session close to its end leads to logout and login instead of a
// match, the onboarding game shows its tutorial cards first, and then matchmaking opens.
Engine::Task<void> ArcadeScreen::PlayGameAsync(std::string gameType) {
    Engine::Ref<ArcadeScreen> self(this);
    auto auth = ServiceLocator::Get<Services::IAuthService>();
    if (auth && auth->User().WillNeedReAuthSoon()) {
        co_await auth->LogoutAsync();
        co_await Navigator::UnloadApplication(ApplicationError::LoginRequired, true);
        co_return;
    }
    if (gameType == StateData::LastUser().OnboardingGame.value_or("")) {
        auto assets = ServiceLocator::Get<Services::IAssetService>();
        auto dialogs = ServiceLocator::Get<Views::DialogManager>();
        std::optional<Views::TutorialConfig> tutorial;
        if (assets) tutorial = Views::TutorialConfig::Load(*assets, gameType);
        if (tutorial && dialogs) {
            if (auto* cards = dialogs->ShowCards(tutorial->Data)) {
                // Matchmaking waits until the cards are closed. If no cards could be shown it
                // opens straight away, and a tutorial that fails to load is only logged, so it
                // does not keep the player from the game.
                auto closed = cards->LifetimeTask();
                co_await closed;
            }
            if (!self) co_return;
        } else {
            logger.Warn("Could not load tutorial data for game id " + gameType);
        }
    }
    auto screens = ServiceLocator::Get<Views::ScreenManager>();
    if (!screens) co_return;
    MatchmakingRequest request{MATCHMAKING_SCREEN, Networking::UserPlaySessionType::arcade, gameType};
    auto onDismissed = [self] {
        if (self) self->OnMatchmakingCanceled();
    };
    // When OpenMatchmaking is set it takes over opening the screen and receives the whole request,
    // game type included. Both ways get the same dismissal callback.
    if (OpenMatchmaking) {
        OpenMatchmaking(*screens, request, onDismissed);
    } else {
        screens->Show(MATCHMAKING_SCREEN, onDismissed);
    }
}

// Only gives input back; the goals are not read again.
void ArcadeScreen::OnMatchmakingCanceled() {
    SetInputEnabled(true);
}

// ---- claiming

void ArcadeScreen::ClaimReward(int trackerInstanceId) {
    // The claim is not tied to the screen's life: its request goes once and is
    // never dropped; what follows it checks that the screen still exists.
    Engine::Spawn(ClaimRewardAsync(trackerInstanceId));
}

// Sends the claim, reveals the prize, animates the bars and loads the goals from the reply. Three
// outcomes meet in one clean-up: success, cancellation, and a failure that is then examined to
// find out whether the server may have acted. The screen stays locked until that clean-up.
Engine::Task<void> ArcadeScreen::ClaimRewardAsync(int trackerInstanceId) {
    Engine::Ref<ArcadeScreen> self(this);
    isUpdatingGoals = true;
    SetInputEnabled(false);
    SetTopBarAutoUpdate(false);
    NWUserGoal goal{};
    goal.ResetState();
    // Copied, because the load further down can erase the entry while the claim still needs the
    // goal's category and prizes. An unknown id leaves the reset goal, and the claim is sent all
    // the same.
    if (auto it = goalsById.find(trackerInstanceId); it != goalsById.end()) goal = it->second;
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Networking::INetworkApi>();
        if (!api) throw std::runtime_error("no network service");
        NWUserObjectives result = co_await api->ExecuteRequest(
            std::make_shared<Networking::Requests::ClaimUserProgressTrackerReward>(trackerInstanceId));
        if (!self) co_return;
        // Runs before the trackers, the reveal and the cards use the answer, so a refused answer
        // changes none of them.
        CheckClaimAnswer(result);
        if (auto trackers = ServiceLocator::Get<Services::IProgressTrackerService>())
            trackers->ProgressTrackersUpdated(result);
        if (result.AwardedPrizes.Count() > 0) {
            RewardScreenState reveal;
            reveal.Prize = result.AwardedPrizes[0];
            reveal.Header = REWARD_HEADER;
            // The icon belongs to the box the goal promised, while the prize shown is the first
            // one actually awarded, so the two come from different lists.
            if (auto prizes = ServiceLocator::Get<Services::IPrizeService>();
                prizes && goal.Prizes.Count() > 0)
                reveal.BoxIcon = prizes->GetBoxSpriteFor(goal.Prizes[0]);
            if (auto dialogs = ServiceLocator::Get<Views::DialogManager>())
                co_await dialogs->ShowAsync<RewardScreen, RewardScreenState>(RewardScreen::TEMPLATE_KEY,
                                                                             reveal);
            if (!self) co_return;
            // These tasks are awaited together, so the top bar moves at the same time as the strip
            // or the reload.
            std::vector<Engine::Task<void>> collected;
            collected.push_back(InScreenScopeVoid(ShowClaimOnTopBar(result)));
            if (IsBoxCategory(goal.Category)) {
                // The claimed box shows its new state at once, before the strip is animated; the
                // reload follows only after that.
                for (const auto& g : result.Goals)
                    if (g.Id == trackerInstanceId)
                        if (auto card = goalCards.find(g.Id); card != goalCards.end() && card->second)
                            card->second->Init(g, true);
                if (auto* strip = SeasonStripFor(goal); strip && strip->BoxProgressAnimator)
                    collected.push_back(InScreenScopeVoid(
                        Discard(strip->BoxProgressAnimator->AnimateProgress(result.Goals))));
                // A box goal reloads only after the animations, so its card and the strip are not
                // changed underneath them. Other goals reload alongside the top bar.
                co_await Engine::WhenAll(std::move(collected));
                if (!self) co_return;
                co_await InScreenScopeVoid(LoadGoalCards(result.Goals, false));
            } else {
                auto* strip = SeasonStripFor(goal);
                // True only for the last card of the training season strip. It has to be tested
                // before the load below is added, because the load empties and refills that list
                // of cards.
                if (goal.Category && *goal.Category == TRAINING_SEASON_HEADER && strip &&
                    !strip->GoalCards.empty() &&
                    strip->GoalCards.back()->UserGoal().Id == trackerInstanceId) {
                    Engine::Preferences::SetInt(POWER_PLAY_POPUP_VIEWED, 1);
                    if (auto attribution = ServiceLocator::Get<Platform::IAttributionSdk>()) {
                        attribution->SendEvent(
                            LEVEL_ACHIEVED_EVENT,
                            {{LEVEL_ATTRIBUTE, std::to_string(StateData::AppData.FtueGraduationRank)}});
                    } else {
                        logger.Warn("No attribution service: " + std::string(LEVEL_ACHIEVED_EVENT) +
                                    " not sent");
                    }
                    collected.push_back(ShowPowerPlayUnlocked());
                }
                collected.push_back(InScreenScopeVoid(LoadGoalCards(result.Goals, false)));
                co_await Engine::WhenAll(std::move(collected));
            }
        } else {
            co_await LoadGoalCards(result.Goals, false);
        }
        if (!self) co_return;
        // Counts goals waiting to be claimed, leaving out ids below 1: Complete goals with ids 0,
        // 5 and 9 give 2. The count replaces the previous one, and the service's call also covers
        // removing the notification.
        int unclaimed = 0;
        for (const auto& g : result.Goals)
            unclaimed += g.Id >= 1 && g.ActiveState == GoalState::Complete ? 1 : 0;
        if (auto notifications = ServiceLocator::Get<Services::ILocalNotificationService>())
            notifications->SetCountOrRemoveNotificationFor(unclaimed,
                                                           Networking::ClientNotificationType::UnclaimedGoal);
        for (const auto& [gameId, game] : StateData::LastUser().AvailableGames) {
            // A game that became available after OnStart has no card here and is skipped.
            auto card = gameCards.find(gameId);
            if (card == gameCards.end()) continue;
            card->second->SetLockState(gameId, game.IsUnlocked);
            card->second->GetGameObject().SetActive(false);
            card->second->GetGameObject().SetActive(true);
        }
    } catch (const Engine::OperationCanceledException&) {
        // Dismissed meanwhile: only the clean-up below.
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    SetTopBarAutoUpdate(true);
    SetInputEnabled(true);
    isUpdatingGoals = false;
    if (failure) {
        // No verdict came (the server may have paid the claim), or the answer
        // was refused as unreadable money (the server acted all the same): the
        // player's record is read once, within a bound, so the bars show what
        // the server holds. The claim itself is never sent again.
        bool refused = false;
        // The type behind an exception_ptr can be found only by rethrowing it, so it is thrown and
        // caught on the spot.
        try {
            std::rethrow_exception(failure);
        } catch (const BadClaimAnswer&) {
            refused = true;
        } catch (...) {
        }
        const bool inDoubt = Services::AnswerInDoubt(failure);
        // Started without an owning object, so the read goes on even if the player leaves the
        // screen.
        if (refused || inDoubt) Engine::Spawn(ReadUserAfterClaimInDoubt());
        if (inDoubt) {
            // The goals read again tell whether the server took the claim: a
            // goal no longer waiting to be claimed was paid, and the player is
            // not told it failed.
            bool read = false;
            // Cleared here because RefreshGoalCards may return early or handle a failure by
            // itself, and both look like success from outside. Only this flag shows that goals
            // were really read.
            lastRefreshRead = false;
            try {
                co_await InScreenScopeVoid(RefreshGoalCards(true));
                read = true;
            } catch (const Engine::OperationCanceledException&) {
            }
            if (!self) co_return;
            const auto goalNow = goalsById.find(trackerInstanceId);
            // If goal 7 was Complete and the new list has it as Claimed, or no longer has it, the
            // claim went through and no error is shown. If it is still Complete, or the read
            // failed, the code goes on to report the error.
            if (read && lastRefreshRead &&
                (goalNow == goalsById.end() || goalNow->second.ActiveState != GoalState::Complete)) {
                logger.Info(Utils::Format("The claim for {0} was taken by the server; its answer was lost",
                                          trackerInstanceId));
                co_return;
            }
        } else {
            // The refresh starts after the clean-up, or it would find a claim still running.
            Engine::Spawn(InScreenScopeVoid(RefreshGoalCards(true)), GetGameObject());
        }
        co_await Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, Utils::Format("Exception claiming reward for {0}: ", trackerInstanceId), logger, true,
            true, Utils::Logger::Level::Error);
    }
}

// Stores the user only when the bounded read returns one; otherwise the last known user stays as
// it is.
Engine::Task<void> ArcadeScreen::ReadUserAfterClaimInDoubt() {
    auto api = ServiceLocator::Get<Networking::INetworkApi>();
    if (!api) co_return;
    // Stored without touching the screen, which may be gone by now.
    if (auto user = co_await Services::ReadUserWithin(std::move(api), Services::IN_DOUBT_READ_BOUND_MS,
                                                      "a goal claim left in doubt"))
        StateData::SetLastUser(std::move(*user));
}

Engine::Task<void> ArcadeScreen::ShowPowerPlayUnlocked() {
    // The claim is done whether or not that screen can be shown.
    auto screens = ServiceLocator::Get<Views::ScreenManager>();
    if (!screens) co_return;
    std::exception_ptr failure;
    try {
        co_await screens->ShowAsync(POWER_PLAY_UNLOCKED_SCREEN);
    } catch (const Engine::OperationCanceledException&) {
        // A cancellation is passed on, so the claim ends in its own quiet handler. Other failures
        // are held and logged as a warning, and the claim continues as if the screen had been
        // shown.
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        Layout::LogException(logger, Utils::Logger::Level::Warn,
                             std::string("Could not show ") + POWER_PLAY_UNLOCKED_SCREEN + ": ", failure);
}

// Finds the strip whose progress a claimed goal should move. A goal in "Training" is looked up
// under the parent named in its container data, other goals under their own category.
SeasonGoalCategoryContainer* ArcadeScreen::SeasonStripFor(const NWUserGoal& goal) const {
    // A season goal's own strip; a daily box's is the strip its container sits in
    // ("Training" boxes fill "Training Season", "Season Daily" boxes "Season").
    const std::string category = goal.Category.value_or("");
    std::string strip = category;
    if (IsBoxCategory(goal.Category)) strip = ContainerDataFor(category).ParentContainer;
    auto it = goalCardContainers.find(strip);
    // A missing container, or one that is not a season strip, falls back to the season container
    // last resolved, which can be null; callers test for that.
    if (it != goalCardContainers.end())
        if (auto* season = dynamic_cast<SeasonGoalCategoryContainer*>(it->second)) return season;
    return seasonGoalCategoryContainer;
}

// ---- layout

void ArcadeScreen::RegisterTemplate() {
    // Registers the function that builds the screen; the objects are made when the template is
    // instantiated, not here.
    Engine::Templates::Register(TEMPLATE_KEY, [](Engine::GameObject* parent) {
        using namespace Layout;
        auto* root = Engine::GameObject::Create<Engine::RectTransform>(TEMPLATE_KEY, parent);
        root->GetTransformAs<Engine::RectTransform>()->Stretch();
        root->AddComponent<Engine::Image>()->SetColor(Engine::Color::FromRgba32(20, 22, 40));
        auto* screen = root->AddComponent<ArcadeScreen>();
        screen->ShowTopBar = true;
        screen->ShowBottomBar = true;
        screen->TransitionEffect = Views::ViewTransition::Fade;
        screen->TransitionDuration = 0.2f;

        // The scroll area between the top and the bottom bar.
        auto* viewport = Fill(root, "Goals");
        // The offsets keep the viewport clear of both bars: its lower edge moves up by the bottom
        // bar's height and its upper edge down by the top bar's.
        viewport->SetOffsetMin({0, Views::Bars::ShellBars::BOTTOM_BAR_HEIGHT});
        viewport->SetOffsetMax({0, -Views::Bars::ShellBars::TOP_BAR_HEIGHT});
        viewport->GetGameObject().AddComponent<Engine::Image>()->SetColor(
            Engine::Color::FromRgba32(0, 0, 0, 1));
        viewport->GetGameObject().AddComponent<Engine::RectMask>();
        auto* content =
            Engine::GameObject::Create<Engine::RectTransform>("Content", &viewport->GetGameObject());
        auto& contentRect = *content->GetTransformAs<Engine::RectTransform>();
        // Anchored across the top with the pivot on the upper edge, so the content grows downwards
        // as cards are added and its start stays in place.
        contentRect.SetAnchors({0, 1}, {1, 1});
        contentRect.SetPivot({0.5f, 1});
        contentRect.SetSizeDelta({0, 0});
        auto* column = content->AddComponent<Engine::VerticalLayoutGroup>();
        column->SetChildControlWidth(false);
        column->SetChildControlHeight(true);
        column->SetChildForceExpandWidth(false);
        column->SetChildForceExpandHeight(false);
        column->SetChildAlignment(Engine::TextAnchor::UpperCenter);
        column->SetSpacing(30);
        // Room at the end for the suggested actions' bar, which stands over the
        // bottom of the list (10 above the bottom bar): the last card scrolls clear of it.
        column->SetPadding(
            {0, 0, 30, 60 + static_cast<int>(Views::Bars::ShellBars::SUGGESTED_BAR_HEIGHT) + 10});
        // Gives the content the height its column asks for, which is what the ScrollRect scrolls
        // over. Without it the height would stay at the 0 set above.
        content->AddComponent<Engine::ContentSizeFitter>()->SetVerticalFit(Engine::FitMode::PreferredSize);
        auto* scroll = viewport->GetGameObject().AddComponent<Engine::ScrollRect>();
        scroll->SetContent(&contentRect);
        scroll->SetViewport(viewport);
        scroll->SetHorizontal(false);
        // Made a child of the content on purpose: the loading code takes this group's parent as
        // the column whose last place it fills, and its grandparent as the place for departing
        // cards.
        auto* games = Engine::GameObject::Create<Engine::RectTransform>("GameCards", content);
        games->GetTransformAs<Engine::RectTransform>()->SetSizeDelta({GoalTemplates::CARD_WIDTH, 0});
        auto* gamesColumn = games->AddComponent<Engine::VerticalLayoutGroup>();
        gamesColumn->SetChildControlWidth(false);
        gamesColumn->SetChildControlHeight(true);
        gamesColumn->SetChildForceExpandHeight(false);
        gamesColumn->SetSpacing(20);

        // OnStart and the loading code work through these three references. The cards and
        // containers are instantiated under the last two, so a changed hierarchy has to keep them
        // pointing at the matching objects.
        screen->scrollView = &viewport->GetGameObject();
        screen->rootLayoutGroup = content;
        screen->cardContainer = games;
        return root;
    });
}

}  // namespace Quorvel::Shell::Goals
