#pragma once
// EventsScreen: every tournament the player can see, as cards in titled
// lists (the designer's lists, in their order, each collecting the card
// states it names): the featured events, the community events that need an
// access code, and the player's own by what they can do next. A tap on a
// card opens its tournament screen. The screen loads on its first frame,
// when it comes back on top, when the special-events cache changes and on
// an idle timer of 15 to 45 s; the events and the card states are the
// service's and the designer data's.
//
// Model: one load at a time from the timer (loading); the cache listener
// takes itself off for the length of its load, so a burst of changes costs
// one load. Loads run in the screen scope; a failed one is shown and the
// next idle load is scheduled as after a success.

#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ScrollRect.h"
#include "src/Shared/Components/SpecialEvents/TournamentListView.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/SpecialEventCardState.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Services {
class IEventDispatchService;
}

namespace Quorvel::Common::Components {

class EventsScreen : public Views::ScreenView<> {
public:
    static constexpr const char* TEMPLATE_KEY = "EventsScreen";

    std::optional<std::string> backgroundMusic;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    Engine::Ref<Engine::GraphicRaycaster> scrollRaycaster;
    std::string hiddenEventCardTemplate = "TournamentCardHidden";
    float minIdleRefreshTime = 15, maxIdleRefreshTime = 45;

    void OnStart() override;
    void Activate() override;
    void SetInputEnabled(bool value) override;
    Engine::Task<void> LoadEvents();

    // The list that shows the event's card now; null when none does.
    TournamentListView* ListShowing(const std::string& id) const;
    TournamentListView* FeaturedEvents() const { return featuredEvents.Get(); }
    TournamentListView* CommunityEvents() const { return communityEvents.Get(); }
    TournamentListView* NoHeaderListView() const { return noHeaderListView.Get(); }
    TournamentListView* ListFor(Services::SpecialEventCardState state) const;
    bool Loading() const { return loading; }
    int LoadsEnded() const { return loadsEnded; }
    double NextIdleRefreshTime() const { return nextIdleRefreshTime; }

    void EventCardSelected(const Services::Events::SpecialEventActionSelected& selected);
    void EventsCacheModified(const Services::Events::SpecialEventsCacheUpdated& updated);

protected:
    void Update() override;
    bool WantsUpdate() const override { return true; }
    void OnEnable() override;
    void OnTeardown() override;

private:
    Engine::Task<void> ReloadForCache();
    Engine::Task<void> StartRoutine();

    std::shared_ptr<Services::IEventDispatchService> eventDispatchService;
    Engine::Ref<TournamentListView> featuredEvents, communityEvents, noHeaderListView;
    std::map<Services::SpecialEventCardState, Engine::Ref<TournamentListView>> listViews;
    std::map<std::string, std::pair<Services::SpecialEventCardState, Networking::NWSpecialEvent>> cachedEventState;
    double nextIdleRefreshTime = 0;
    bool loading = false, initialized = false, destroyed = false, listening = false;
    int loadsEnded = 0;
    std::mt19937 random{std::random_device{}()};
    Utils::Logger logger{std::string("EventsScreen")};
};

}  // namespace Quorvel::Common::Components
