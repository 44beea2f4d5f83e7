#pragma once
// SpecialEventPanel: the banner of one recurring kind of special event (the
// surge by default). A status check finds the live event of its kind, or
// else the next or the last one, and shows its title, a countdown to the
// live event's end or to the next one's start ("TBD" for a past one), the
// player count and the first rows of the surge leaderboard. With no event
// of its kind the panel fades out and looks again 25 to 30 s later; when a
// countdown ends it shows "Loading..." for refreshWaitSeconds and then reads
// the events again, forced.
//
//     panel->OnStateChanged.Add([](SpecialEventPanel::State s) { ... });
//     panel->Refresh(false);
//
// Model: one status check at a time (isBusy); every await of a check runs in
// the panel's instance scope, so destroying the panel ends it. Disabling the
// panel kills the task-engine tasks this instance started (the show and hide
// fades, the wait after a countdown), never another panel's. The retry after an empty check is no
// such task: it is a plain delay owned by the panel, so the panel's own
// fade-out (which deactivates it) does not kill it, and only destruction
// ends it. At most one retry waits at a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shared/Components/Leaderboards/RankedDataCell.h"
#include "src/Shared/Components/Timers/CountdownTimer.h"
#include "src/Shared/Networking/Records/NWSpecialEventsData.h"
#include "src/Shared/Networking/Records/SpecialEventType.h"
#include "src/Shared/Sequencing/OwnedTasks.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Lists/VirtualScroll.h"

namespace Quorvel::Common::Services {
class SpecialEventsService;
class SharedValueService;
class IScopedExecutionService;
}  // namespace Quorvel::Common::Services

namespace Quorvel::Common::Components {

class SpecialEventPanel : public Views::VirtualScroll::VirtualItem {
public:
    enum class State : std::uint8_t { DISABLED = 0, ACTIVE_EVENT = 1, INACTIVE_EVENT = 2, LOADING = 3 };

    Engine::Event<State> OnStateChanged;
    Engine::Event<> OnClick;

    float refreshWaitSeconds = 5.0f;
    Networking::SpecialEventType eventKey = Networking::SpecialEventType::Surge;
    std::vector<Engine::Ref<RankedDataCell>> topUserSlots;
    Engine::Ref<Engine::Animator> animationPlayer;
    Engine::Ref<Engine::Text> displayName, titleText, timerTitle, playerCountText;
    Engine::Ref<CountdownTimer> countdownTimer;
    Engine::Ref<GraphicButton> hitArea;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.3f;
    // The retry wait after a check found no event of the panel's kind, in
    // seconds (drawn uniformly).
    float retryMinSeconds = 25.0f, retryMaxSeconds = 30.0f;

    Networking::NWSpecialEventsData EventsPayload;
    bool LeadingZeroes = true;
    CountdownTimer::Delimeters Delimeters;

    Networking::SpecialEventType EventKey() const { return eventKey; }
    State CurrentState() const { return state; }
    bool IsBusy() const { return isBusy; }
    bool RetryPending() const { return retryPending; }
    // Status checks started so far.
    int ChecksStarted() const { return checksStarted; }

    void Refresh(bool force);
    void Show();
    void Hide();
    bool MatchEventType(const Networking::NWSpecialEvent& event) const { return event.Type == eventKey; }
    Engine::Task<bool> SetState(State newState);
    Engine::Task<bool> FetchTopUsers(int limit);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    enum class FoundIn { None, Current, Next, Last };

    Engine::Task<void> CheckSpecialEventStatus(bool force);
    Engine::Task<void> SetDisabledState();
    Engine::Task<void> OnTimerComplete();
    Engine::Task<void> RetryAfterWaiting();
    // The clock the countdown runs on (UTC).
    Engine::DateTime ClockNow() const;
    void StartCountdown(Engine::DateTime target);
    void SetTimerText(const std::string& text);
    std::int64_t InstanceId() const { return GetInstanceID(); }

    std::shared_ptr<Services::SpecialEventsService> specialEventsService;
    std::shared_ptr<Services::IScopedExecutionService> scopedExecutionService;
    std::shared_ptr<Services::SharedValueService> sharedValueService;
    Networking::NWLeaderboardUser emptyUser;
    int eventIndex = -1;
    FoundIn foundIn = FoundIn::None;
    State state = State::DISABLED;
    bool isBusy = false;
    bool isDestroyed = false;
    bool retryPending = false;
    int checksStarted = 0;
    Engine::Subscription hitAreaClick;
    // The fades and waits this instance started (killed when it is disabled).
    Sequencing::OwnedTasks ownTasks;
    Utils::Logger logger{std::string("SpecialEventPanel")};
};

// Marks the template of a "special" card placed into a tournament list.
class EventCardSpecial : public Engine::Component {
protected:
    bool WantsUpdate() const override { return false; }
};

// The prize texts' sizes of a tournament card.
class EventPrizeContent : public Engine::Component {
public:
    float StandardPrizeFontSize = 24;
    float SpecialPrizeFontSize = 16;
    Engine::Ref<Engine::GameObject> SubPrizeTextContent;

protected:
    bool WantsUpdate() const override { return false; }
};

// One prize row of a tournament's details, a recycled item of the prize
// ladder's list: the divider under it is shown on every row but the last.
class EventPrizeRow : public Views::VirtualScroll::VirtualItem {
public:
    Engine::Ref<Engine::Text> RoundText, PrizeText;
    Engine::Ref<Engine::GameObject> Divider;
};

}  // namespace Quorvel::Common::Components
