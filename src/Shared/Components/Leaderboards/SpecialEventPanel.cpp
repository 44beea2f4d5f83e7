/*
 * Shows one kind of special event with a countdown and its top players, and keeps itself up to
 * date. Refresh starts CheckSpecialEventStatus, which picks a matching event and passes it to
 * SetState to be displayed. When the countdown ends, OnTimerComplete shows a loading text, waits
 * and forces another Refresh. With no event, or after a failed read, the panel hides and
 * RetryAfterWaiting tries again later. The isBusy flag admits one check at a time, and SetState
 * clears it when it completes.
 */
#include "src/Shared/Components/Leaderboards/SpecialEventPanel.h"

#include <random>

#include "src/Shared/Components/Colours/AnimationInts.h"
#include "src/Shared/ExceptionExtensions.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"

namespace Quorvel::Common::Components {

using Networking::NWLeaderboard;
using Services::ServiceLocator;
using Services::SpecialEventsLocalization;
using Services::TaskScope;
using Utils::ExceptionExtensions;

namespace {

// Returns the first match in list order, or -1, which callers test with eventIndex >= 0.
int FirstMatch(const Quorvel::List<Networking::NWSpecialEvent>& events, const SpecialEventPanel& panel) {
    for (std::size_t i = 0; i < events.Count(); ++i)
        if (panel.MatchEventType(events[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace

void SpecialEventPanel::Awake() {
    // Filler for places without a player. FetchTopUsers passes the slot's own place as the rank,
    // so the row still shows its number and the score renderer receives -1. The reset comes first
    // so that it cannot undo the values set after it.
    emptyUser.ResetState();
    emptyUser.Username = std::string();
    emptyUser.PictureURL.reset();
    emptyUser.Score = -1;
    emptyUser.Rank = 0;
    emptyUser.PrizeIndex = -1;  // a row without a player wins nothing
    if (hitArea) hitAreaClick = hitArea->OnClick().Add([this] { OnClick.Invoke(); });
    specialEventsService = ServiceLocator::Get<Services::SpecialEventsService>();
    scopedExecutionService = ServiceLocator::Get<Services::IScopedExecutionService>();
    sharedValueService = ServiceLocator::Get<Services::SharedValueService>();
}

void SpecialEventPanel::OnEnable() {
    if (animationPlayer) animationPlayer->SetEnabled(true);
    Refresh(false);
}

void SpecialEventPanel::OnDisable() {
    if (animationPlayer) animationPlayer->SetEnabled(false);
    if (countdownTimer) countdownTimer->Pause();
    // The fades and the wait after a countdown this panel started; never the
    // retry (see the header), nor another panel's (the next screen's copy may
    // be fading in while this one is put away).
    ownTasks.KillAll();
}

void SpecialEventPanel::OnDestroy() {
    // The reads and waits run under this same scope and id, so cancelling it ends those still
    // pending.
    if (scopedExecutionService) scopedExecutionService->CancelScope(TaskScope::Instance, InstanceId());
    isDestroyed = true;
    hitAreaClick.Reset();
}

void SpecialEventPanel::OnApplicationPause(bool paused) {
    // The clock runs on while the app is paused, so the event shown may have ended or another may
    // have begun.
    if (!paused) Refresh(false);
}

void SpecialEventPanel::Refresh(bool force) {
    // A call made during a check is dropped, not queued, even a forced one.
    if (isBusy || isDestroyed) return;
    // Stopped before the read, so that the old countdown cannot complete and start a loading round
    // in the middle of the check.
    if (countdownTimer) countdownTimer->Stop();
    Engine::Spawn(CheckSpecialEventStatus(force), *this);
}

void SpecialEventPanel::Show() {
    if (isDestroyed) return;
    GetGameObject().SetActive(true);
    Engine::Ref<SpecialEventPanel> self(this);
    // Both the wait and the fade are tracked, so OnDisable can end whichever is running. The
    // reference is tested because the panel may be gone by the time the wait is over.
    ownTasks.Track(Sequencing::Tasks::Wait(0.3f))->Then([self] {
        if (self && self->canvasGroup)
            self->ownTasks.Track(Sequencing::Tasks::Fade(*self->canvasGroup.Get(), 1.0f, self->fadeDuration));
    });
}

void SpecialEventPanel::Hide() {
    Engine::Ref<SpecialEventPanel> self(this);
    auto done = [self] {
        if (self) self->GetGameObject().SetActive(false);
    };
    // With nothing to fade, the panel is switched off at once; otherwise it stays active until the
    // fade has finished.
    if (!canvasGroup) {
        done();
        return;
    }
    ownTasks.Track(Sequencing::Tasks::Fade(*canvasGroup.Get(), 0.0f, fadeDuration))->Then(done);
}

Engine::Task<void> SpecialEventPanel::CheckSpecialEventStatus(bool force) {
    isBusy = true;
    ++checksStarted;
    const auto id = InstanceId();
    // A catch block may not contain co_await, so the exception is kept here and dealt with after
    // the try.
    std::exception_ptr failure;
    try {
        if (!specialEventsService) throw std::runtime_error("no special events service");
        auto read = specialEventsService->GetAllSpecialEvents(force);
        EventsPayload = co_await scopedExecutionService->RunInScope(std::move(read), TaskScope::Instance, id);
        eventIndex = FirstMatch(EventsPayload.Current, *this);
        // A live event whose end has passed (the server may list it as
        // current a while longer, or the device's clock runs ahead) is
        // ended: counting down to it again would end at once and read the
        // events again, forced, without end.
        const bool ended =
            eventIndex >= 0 && EventsPayload.Current[static_cast<std::size_t>(eventIndex)].End <= ClockNow();
        if (eventIndex >= 0 && !ended) {
            foundIn = FoundIn::Current;
            co_await SetState(State::ACTIVE_EVENT);
            co_return;
        }
        // An upcoming event is preferred to a past one. foundIn must change together with
        // eventIndex, since it tells SetState which list the index belongs to.
        eventIndex = FirstMatch(EventsPayload.Next, *this);
        foundIn = FoundIn::Next;
        if (eventIndex < 0) {
            eventIndex = FirstMatch(EventsPayload.Last, *this);
            foundIn = FoundIn::Last;
        }
        if (eventIndex < 0 && ended) {
            // The index only needs to be non-negative here. For a past event SetState reads no
            // list entry, so 0 is fine even when Last is empty.
            eventIndex = 0;  // shown as a past one
            foundIn = FoundIn::Last;
        }
        if (eventIndex >= 0) {
            co_await SetState(State::INACTIVE_EVENT);
            co_return;
        }
        foundIn = FoundIn::None;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A cancelled scope (the panel destroyed) ends here without a line.
        if (Utils::Extensions::IsCancellation(failure)) co_return;
        isBusy = false;
        co_await ExceptionExtensions::StandardExceptionHandling(
            failure, "Exception while checking Special Event status: ", logger, false, true);
    }
    // Reached both when no event matches and after a reported failure, so either way the panel
    // hides and a retry is arranged.
    co_await SetDisabledState();
}

Engine::Task<void> SpecialEventPanel::SetDisabledState() {
    std::exception_ptr failure;
    try {
        co_await SetState(State::DISABLED);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_await ExceptionExtensions::StandardExceptionHandling(
            failure, "Exception while setting default state in Special Event Panel: ", logger, false, true);
}

// Puts a state on screen. For the two event states the texts are written and the top players
// requested before Show, so the panel does not fade in with the previous event's content. A failed
// player read does not stop this, because the result of FetchTopUsers is ignored; only a
// cancellation passes through.
Engine::Task<bool> SpecialEventPanel::SetState(State newState) {
    const auto [name, liveTitle, nextTitle, liveTimer, nextTimer, soon] =
        SpecialEventsLocalization::GetStrings(eventKey);
    (void)soon;
    switch (newState) {
        case State::ACTIVE_EVENT: {
            // A copy, because its end time is needed again after the co_await below.
            const auto event = EventsPayload.Current[static_cast<std::size_t>(eventIndex)];
            if (displayName) displayName->SetText(name);
            if (titleText) titleText->SetText(liveTitle);
            if (timerTitle) timerTitle->SetText(liveTimer);
            if (playerCountText) playerCountText->SetText(std::to_string(event.PlayerCount));
            co_await FetchTopUsers(static_cast<int>(topUserSlots.size()));
            Show();
            if (animationPlayer) animationPlayer->SetBool(AnimationInts::ACTIVATE, true);
            StartCountdown(event.End);
            break;
        }
        case State::INACTIVE_EVENT: {
            if (displayName) displayName->SetText(name);
            if (titleText) titleText->SetText(nextTitle);
            if (timerTitle) timerTitle->SetText(nextTimer);
            // Only an upcoming event has a start to count down to; a past one gets a fixed text
            // instead.
            if (foundIn == FoundIn::Next)
                StartCountdown(EventsPayload.Next[static_cast<std::size_t>(eventIndex)].Start);
            else
                SetTimerText(SpecialEventsLocalization::TIMER_TEXT_TBD);
            // Only the first place gets a player here. With three slots, the second and third are
            // filled with emptyUser.
            co_await FetchTopUsers(1);
            Show();
            if (animationPlayer) animationPlayer->SetBool(AnimationInts::ACTIVATE, false);
            break;
        }
        case State::LOADING:
            SetTimerText(SpecialEventsLocalization::TimerTextLoading);
            break;
        case State::DISABLED:
            Hide();
            // DISABLED can be entered again while a retry is still waiting; the flag keeps it to
            // one retry at a time.
            if (!retryPending) {
                retryPending = true;
                Engine::Spawn(RetryAfterWaiting(), *this);
            }
            break;
    }
    // Entering the same state again renews the display but raises no event.
    if (newState != state && !isDestroyed) {
        state = newState;
        OnStateChanged.Invoke(newState);
    }
    // Cleared last, so a Refresh set off by Show activating the panel is turned away. LOADING must
    // clear it too, or the forced Refresh at the end of OnTimerComplete would be dropped.
    isBusy = false;
    co_return true;
}

// Fills every slot, the first ones from the board and the rest with emptyUser. Returns false when
// the read fails, leaving the slots as they were.
Engine::Task<bool> SpecialEventPanel::FetchTopUsers(int limit) {
    if (topUserSlots.empty()) co_return true;
    std::exception_ptr failure;
    try {
        if (!sharedValueService) throw std::runtime_error("no shared value service");
        auto read =
            sharedValueService->Get<NWLeaderboard>(Services::SharedValueKeys::LEADERBOARD_SURGE(), false);
        const NWLeaderboard board =
            co_await scopedExecutionService->RunInScope(std::move(read), TaskScope::Instance, InstanceId());
        // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge
        // count. With a limit of 3 and two players on the board, taken is 2 and the third slot is
        // filled as empty.
        const std::size_t taken =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(limit, 0)), board.Top.Count());
        for (std::size_t i = 0; i < topUserSlots.size(); ++i) {
            auto& slot = topUserSlots[i];
            if (!slot) continue;
            // The rank comes from the slot's position, so a null slot still uses up its place: if
            // the first is null, the second still shows Top[1] as rank 2.
            const int rank = static_cast<int>(i) + 1;
            if (i < taken)
                Engine::Spawn(slot->Populate(board.Top[i], rank, &TextScoreExtensions::SetTextFromTokensDelta,
                                             {}, false, nullptr, false));
            else
                Engine::Spawn(slot->Populate(emptyUser, rank, &TextScoreExtensions::SetTextFromTokens, {},
                                             false, nullptr, false));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return true;
    // Passed on rather than logged, so that the calling check stops instead of going on to show a
    // destroyed panel.
    if (Utils::Extensions::IsCancellation(failure)) std::rethrow_exception(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        logger.Error("Exception fetching users: ", e);
    }
    co_return false;
}

// Prefers the countdown's own clock, so that the test for an ended event and the countdown agree
// on the time. The registered time service comes next, then the device's clock.
Engine::DateTime SpecialEventPanel::ClockNow() const {
    auto time = countdownTimer && countdownTimer->timeService ? countdownTimer->timeService
                                                              : ServiceLocator::Get<Services::ITimeService>();
    return time ? time->UTCNow() : Engine::DateTime::UtcNow();
}

void SpecialEventPanel::StartCountdown(Engine::DateTime target) {
    if (!countdownTimer) return;
    auto config = std::make_shared<CountdownTimer::CountdownConfig>(target, countdownTimer->timeService);
    config->Delimeters = Delimeters;
    config->LeadingZeroes = LeadingZeroes;
    Engine::Ref<SpecialEventPanel> self(this);
    // The timer may complete after the panel has gone, so both the reference and isDestroyed are
    // tested before starting the task.
    config->OnCompleteCallback = [self] {
        if (self && !self->isDestroyed) Engine::Spawn(self->OnTimerComplete(), *self.Get());
    };
    countdownTimer->StartNewCountdown(std::move(config));
}

void SpecialEventPanel::SetTimerText(const std::string& text) {
    if (!countdownTimer) return;
    // Stopped first, so that a running countdown does not write over the text.
    countdownTimer->Stop();
    countdownTimer->SetOverrideText(text);
}

Engine::Task<void> SpecialEventPanel::OnTimerComplete() {
    if (isDestroyed) co_return;
    std::exception_ptr failure;
    try {
        const auto id = InstanceId();
        co_await scopedExecutionService->RunInScope(SetState(State::LOADING), TaskScope::Instance, id);
        // Tracked as well as scoped: disabling the panel ends the wait, and OnEnable later does
        // its own Refresh.
        co_await scopedExecutionService->RunInScope(
            ownTasks.Track(Sequencing::Tasks::Wait(refreshWaitSeconds)), TaskScope::Instance, id);
        // Forced, because the events already held are the ones whose countdown has just run out.
        Refresh(true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_await ExceptionExtensions::StandardExceptionHandling(
            failure, "Exception on timer complete in Special Event Panel", logger, false, true);
}

// Runs outside ownTasks, because Hide deactivates the panel and OnDisable would otherwise kill the
// very retry meant to bring it back. The random wait keeps panels from all retrying at the same
// moment; a draw of 12.5 seconds becomes a delay of 12500 milliseconds.
Engine::Task<void> SpecialEventPanel::RetryAfterWaiting() {
    static std::mt19937 engine{std::random_device{}()};
    std::uniform_real_distribution<float> draw(retryMinSeconds, retryMaxSeconds);
    co_await Engine::Delay(static_cast<int>(draw(engine) * 1000.0f));
    // Cleared before the Refresh, so that if the check ends in DISABLED again it can schedule the
    // next retry.
    retryPending = false;
    Refresh(false);
}

}  // namespace Quorvel::Common::Components
