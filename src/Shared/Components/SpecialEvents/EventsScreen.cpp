/*
 * Fills the designer's card lists with events from the service and keeps them current by comparing
 * each fetched event with the state it had at the previous load. StartRoutine builds the lists and
 * registers the bus listeners; LoadEvents, reached from OnEnable, from the timer in Update and
 * from ReloadForCache, does the card work. cachedEventState links the parts: it tells a load which
 * cards to add, update, move or drop, and gives EventCardSelected the event behind a tapped card.
 * The lists have to exist before a load places cards, since an event that no list takes ends the
 * load with an error.
 */
#include "src/Shared/Components/SpecialEvents/EventsScreen.h"

#include <limits>

#include "engine/core/Runtime.h"
#include "src/Shared/Components/SpecialEvents/SpecialEventActions.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/EventHandler.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/Implementations/SpecialEventsDataProvider.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TaskExtensions.h"
#include "src/Shared/Services/TemplateAsset.h"
#include "src/Shared/Services/TournamentState.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Components {

namespace {

namespace Net = Networking;
using Services::ServiceLocator;
using Services::SpecialEventCardBucket;
using Services::TaskScope;
using State = Services::SpecialEventCardState;
using Utils::TaskExtensions;

Net::NWUser::PlaySession SessionFor(const Net::NWSpecialEvent& event) {
    return SpecialEventActions::SessionFor(event.Id);
}

// These two states send an event that has an invite code to the community list. In other states
// such an event goes to the list of its state, like an event without a code.
bool CommunityState(State s) {
    return s == State::Join || s == State::PreEntry;
}

}  // namespace

// No load is started here. nextIdleRefreshTime begins at 0, so once initialized is set the timer
// check in Update is already due and starts the first one.
void EventsScreen::OnStart() {
    ScreenView<>::OnStart();
    initialized = true;
    Engine::Spawn(StartRoutine(), *this);
}

Engine::Task<void> EventsScreen::StartRoutine() {
    Engine::Ref<EventsScreen> self(this);
    std::exception_ptr failure;
    try {
        eventDispatchService = ServiceLocator::Get<Services::IEventDispatchService>();
        SetTitleText("Events");
        auto* provider = Services::SpecialEventsDataProvider::Instance();
        // Without a scroll rect, or with one that has no content object, the lists hang directly
        // under the screen's own object.
        auto* content =
            scrollRect && scrollRect->Content() ? &scrollRect->Content()->GetGameObject() : &GetGameObject();
        if (provider) {
            for (const auto& definition : provider->TournamentCardListViewDefinitions) {
                auto* made = Services::TemplateAsset::Instantiate(definition.ListTemplate, content);
                auto* list = made ? made->GetComponent<TournamentListView>() : nullptr;
                if (!list) throw std::runtime_error("No card list template " + definition.ListTemplate);
                list->Init(definition);
                // Three buckets are also kept by name, because LoadEvents picks them by an event's
                // flags or for the special card, not by state. If two definitions name the same
                // state, the later one takes it in listViews.
                if (definition.Bucket == SpecialEventCardBucket::Featured) featuredEvents = list;
                if (definition.Bucket == SpecialEventCardBucket::InviteCode) communityEvents = list;
                if (definition.Bucket == SpecialEventCardBucket::NoHeaderTop) noHeaderListView = list;
                for (State s : definition.States) listViews[s] = list;
            }
        }
        if (eventDispatchService) {
            eventDispatchService->AddListener(
                Services::EventHandler<Services::Events::SpecialEventActionSelected>::Of(
                    *this, &EventsScreen::EventCardSelected));
            eventDispatchService->AddListener(
                Services::EventHandler<Services::Events::SpecialEventsCacheUpdated>::Of(
                    *this, &EventsScreen::EventsCacheModified));
            listening = true;
        }
        // Awaited last, so the lists and listeners are in place however long this takes, and a
        // failure here leaves them working.
        if (auto push = ServiceLocator::Get<Services::IPushNoteService>())
            co_await TaskExtensions::RunInScope(push->UpdateNotificationSettings(), TaskScope::Screen);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (...) {
        // C++ does not allow co_await inside a catch handler, so the exception is kept and shown
        // after the block.
        failure = std::current_exception();
    }
    if (failure && self) {
        co_await Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, SpecialEventActions::Message(failure), logger);
    }
}

void EventsScreen::Activate() {
    ScreenView<>::Activate();
    if (!backgroundMusic) return;
    // Music that is already playing is left alone; otherwise it would start over each time the
    // screen is activated.
    if (auto sound = ServiceLocator::Get<SoundManager>(); sound && sound->MusicClip() != backgroundMusic)
        sound->PlayBackgroundMusic(backgroundMusic);
}

void EventsScreen::SetInputEnabled(bool value) {
    ScreenView<>::SetInputEnabled(value);
    if (scrollRaycaster) scrollRaycaster->SetEnabled(value);
    // The bottom bar is switched along with the screen only while this screen holds it, so another
    // screen's bar is not touched.
    if (auto screens = ServiceLocator::Get<Views::ScreenManager>(); screens && screens->HoldsBottomBar(*this))
        if (auto* bar = Views::Bars::ShellBars::BottomBarOf(*screens))
            bar->SetInputEnabled(value, true, false);
}

void EventsScreen::OnEnable() {
    ScreenView<>::OnEnable();
    // The first enable can come before OnStart, when there are no lists yet; initialized holds the
    // load back until then.
    if (initialized) Engine::Spawn(TaskExtensions::RunInScope(LoadEvents(), TaskScope::Screen), *this);
}

void EventsScreen::OnTeardown() {
    destroyed = true;
    nextIdleRefreshTime = std::numeric_limits<double>::max();
    if (eventDispatchService && listening) {
        // The handlers were not stored, so they are built again from the same object and methods
        // that StartRoutine registered.
        eventDispatchService->RemoveListener(
            Services::EventHandler<Services::Events::SpecialEventActionSelected>::Of(
                *this, &EventsScreen::EventCardSelected));
        eventDispatchService->RemoveListener(
            Services::EventHandler<Services::Events::SpecialEventsCacheUpdated>::Of(
                *this, &EventsScreen::EventsCacheModified));
        listening = false;
    }
    ScreenView<>::OnTeardown();
}

void EventsScreen::Update() {
    ScreenView<>::Update();
    const double now = Engine::Time::GameTime();
    // The due time stays in the past while a load runs, so without the loading check a new load
    // would start every frame.
    if (initialized && !destroyed && now > nextIdleRefreshTime && !loading) {
        logger.Info("Idle refresh, time={0}", now);
        Engine::Spawn(TaskExtensions::RunInScope(LoadEvents(), TaskScope::Screen), *this);
    }
}

TournamentListView* EventsScreen::ListFor(State state) const {
    auto found = listViews.find(state);
    return found == listViews.end() ? nullptr : found->second.Get();
}

// Looks in the named lists first, then in the lists by state. A list may be met twice, which does
// not change the result, and unset lists are skipped.
TournamentListView* EventsScreen::ListShowing(const std::string& id) const {
    std::vector<TournamentListView*> lists{featuredEvents.Get(), communityEvents.Get(),
                                           noHeaderListView.Get()};
    for (const auto& [state, list] : listViews) lists.push_back(list.Get());
    for (auto* list : lists)
        if (list && list->CardFor(id)) return list;
    return nullptr;
}

Engine::Task<void> EventsScreen::LoadEvents() {
    Engine::Ref<EventsScreen> self(this);
    loading = true;
    SetInputEnabled(false);
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        auto events = ServiceLocator::Get<Services::SpecialEventsService>();
        if (!api || !events) throw std::runtime_error("The events screen has no services");
        // Both reads are started before either is awaited, so they overlap and the wait is about
        // that of the slower one.
        auto userRead = Engine::Start(TaskExtensions::RunInScope(
            api->ExecuteRequest(
                std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard),
                "LoadEvents", __FILE__, __LINE__),
            TaskScope::Screen));
        auto eventsRead = Engine::Start(TaskExtensions::RunInScope(
            events->GetAllAdhocSpecialEvents(false, Utils::FailedRead::Throws), TaskScope::Screen));
        auto user = co_await userRead;
        auto list = co_await eventsRead;
        // The screen may have been destroyed during the reads. From here to the swap of
        // cachedEventState nothing is awaited, so on the main thread a tap cannot meet a
        // half-updated cache.
        if (!self) co_return;
        StateData::SetLastUser(user);
        std::map<std::string, std::pair<State, Net::NWSpecialEvent>> fresh;
        // Each load passes here, so the check keeps the special card from being added again.
        if (auto* top = noHeaderListView.Get(); top && !top->IsShowingSpecialCard())
            top->AddSpecialCard(hiddenEventCardTemplate);
        for (const auto& event : list) {
            const std::string id = event.Id.value_or("");
            const auto session = SessionFor(event);
            auto* provider = Services::SpecialEventsDataProvider::Instance();
            const State state = provider ? provider->GetEventCardStateFor(event, session) : State::None;
            State previous = State::None;
            // Matched entries leave the old cache. What remains after the loop is the events that
            // the service no longer returns.
            if (auto found = cachedEventState.find(id); found != cachedEventState.end()) {
                previous = found->second.first;
                cachedEventState.erase(found);
            }
            fresh[id] = {state, event};
            // Later choices override earlier ones: the list of the state, then the community list,
            // then the featured list. A featured event with a code in state Join therefore ends up
            // in the featured list.
            TournamentListView* target = ListFor(state);
            if (event.HasInviteCode && CommunityState(state) && communityEvents)
                target = communityEvents.Get();
            if (event.IsFeatured && featuredEvents) target = featuredEvents.Get();
            if (!target) throw std::runtime_error("No card list takes the state of event " + id);
            // None doubles as "not in the cache", so it means a new card. An unchanged state
            // refreshes the card in place, and a changed one moves it.
            if (previous == State::None) {
                target->AddCard(event, session);
            } else if (previous == state) {
                target->UpdateCard(event, session);
            } else {
                if (!event.IsFeatured)
                    if (auto* old = ListFor(previous)) old->RemoveCard(event);
                // The old card of an event with a code may be in the community list and not in the
                // list of its old state, so both are asked to drop it.
                if (event.HasInviteCode && communityEvents) communityEvents->RemoveCard(event);
                target->AddCard(event, session);
            }
        }
        // The cache does not record which list held a card, so each list that could have held it
        // is asked to remove it.
        for (const auto& [id, entry] : cachedEventState) {
            const auto& [state, event] = entry;
            if (event.HasInviteCode && CommunityState(state) && communityEvents)
                communityEvents->RemoveCard(event);
            if (event.IsFeatured && featuredEvents) featuredEvents->RemoveCard(event);
            if (auto* old = ListFor(state)) old->RemoveCard(event);
        }
        cachedEventState = std::move(fresh);
    } catch (const Engine::OperationCanceledException&) {
        // A cancelled load gives input back but sets no new due time, so if the timer started it
        // and the screen lives on, the next Update tries again.
        if (self) {
            SetInputEnabled(true);
            loading = false;
        }
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        // Input stays off and loading stays true until the error has been handled, so no idle load
        // starts meanwhile.
        co_await Utils::ExceptionExtensions::StandardExceptionHandling(
            failure, SpecialEventActions::Message(failure), logger, true, true, Utils::Logger::Level::Warn);
        if (!self) co_return;
    }
    SetInputEnabled(true);
    // The wait is drawn anew after each load. With the defaults, a load that ends at game time 100
    // makes the next one due between 115 and 145.
    std::uniform_real_distribution<double> wait(minIdleRefreshTime, maxIdleRefreshTime);
    nextIdleRefreshTime = Engine::Time::GameTime() + wait(random);
    loading = false;
    ++loadsEnded;
}

void EventsScreen::EventCardSelected(const Services::Events::SpecialEventActionSelected& selected) {
    // The event comes from the last completed load; an id that is not in it is ignored. The
    // session is looked up at the moment of the tap.
    auto found = cachedEventState.find(selected.Id);
    if (found == cachedEventState.end()) return;
    Services::TournamentState state;
    state.SpecialEvent = found->second.second;
    state.Session = SessionFor(state.SpecialEvent);
    if (auto screens = ServiceLocator::Get<Views::ScreenManager>())
        screens->ShowWithState<Views::ScreenView<Services::TournamentState>, Services::TournamentState>(
            "TournamentScreen", state);
}

void EventsScreen::EventsCacheModified(const Services::Events::SpecialEventsCacheUpdated&) {
    Engine::Spawn(ReloadForCache(), *this);
}

Engine::Task<void> EventsScreen::ReloadForCache() {
    Engine::Ref<EventsScreen> self(this);
    auto bus = eventDispatchService;
    const auto handler = Services::EventHandler<Services::Events::SpecialEventsCacheUpdated>::Of(
        *this, &EventsScreen::EventsCacheModified);
    // The load's own read could change the cache too; with the listener off, that cannot start
    // another load from inside this one.
    if (bus) bus->RemoveListener(handler);
    try {
        co_await LoadEvents();
    } catch (const Engine::OperationCanceledException&) {
    }
    // Cancellation is swallowed above so that this line is still reached. After OnTeardown the
    // listener must stay off, or the bus would keep a handler to a dead screen.
    if (self && bus && !destroyed) bus->AddListener(handler);
}

}  // namespace Quorvel::Common::Components
