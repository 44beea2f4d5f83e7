/*
 * Lays segment figures over what the base class sets up, scrolls to the card the player is working
 * on and fills the timer text. Init does the first two, the scroll in a spawned coroutine because
 * it waits first. SetTimer is separate: it looks up the tournament, then either starts a countdown
 * or writes a fixed text. Both coroutines test the strip again after their awaits.
 */
#include "src/Shell/Goals/SeasonGoalCategoryContainer.h"

#include "engine/core/Cancellation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Layout/UIExtensions.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/UITimerCountdown.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shell/Goals/GoalCardSeason.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using GoalState = Networking::NWUserGoal::GoalState;

void SeasonGoalCategoryContainer::Init() {
    // The base goes first, so that the segment values written next are the ones that stay.
    GoalCategoryContainer::Init();
    ApplySegments();
    Engine::Spawn(CentreOnFirstUnclaimed(), GetGameObject());
}

// Walks the cards with a running previous target, so GoalCards must run from the lowest target to
// the highest. Targets 5, 12 and 20 give 5, 7 and 8 notches, and an active second card with
// progress 8 shows 3 of 7.
void SeasonGoalCategoryContainer::ApplySegments() {
    int previousTarget = 0;
    for (auto* card : GoalCards) {
        auto* season = dynamic_cast<GoalCardSeason*>(card);
        if (!season) continue;
        const auto& goal = season->UserGoal();
        const int notches = goal.TargetValue - previousTarget;
        season->SetNotchCount(notches);
        // Cards in other states get their notch count but keep the progress they already show.
        if (goal.ActiveState == GoalState::Active)
            season->OverrideProgress(static_cast<float>(goal.Progress - previousTarget), static_cast<float>(notches));
        // Moves on whatever the card's state, since claimed cards also take up part of the
        // cumulative range.
        previousTarget = goal.TargetValue;
    }
}

Engine::Task<void> SeasonGoalCategoryContainer::CentreOnFirstUnclaimed() {
    auto scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>();
    // The token is keyed by this object's instance id. Without the scope service the delay cannot
    // be cancelled, and the check after it has to catch a strip that is gone.
    const auto token = scopes ? scopes->ScopeToken(Services::TaskScope::Instance, GetGameObject().GetInstanceID())
                              : Engine::CancellationToken::None();
    Engine::Ref<SeasonGoalCategoryContainer> self(this);
    try {
        co_await Engine::Delay(CENTRE_DELAY_MS, token);
    } catch (const Engine::OperationCanceledException&) {
        co_return;
    }
    // The cards may have changed during the delay, so emptiness is tested here, before the index
    // is used.
    if (!self || !goalsScrollRect || GoalCards.empty()) co_return;
    auto* target = GoalCards[static_cast<std::size_t>(GetFirstUnclaimedIndex())]
                       ->GetGameObject()
                       .GetTransformAs<Engine::RectTransform>();
    if (target)
        goalsScrollRect->SetHorizontalNormalizedPosition(
            Components::UIExtensions::CalculateCenterPosition(*goalsScrollRect, *target));
}

// The format argument is ignored; the texts come from the class's own constants, and only the time
// format is passed on.
Engine::Task<void> SeasonGoalCategoryContainer::SetTimer(std::string, Services::TimeFormat timeFormatType) {
    auto events = Services::ServiceLocator::Get<Services::SpecialEventsService>();
    Networking::NWSpecialEvent tournament{};
    tournament.ResetState();
    Engine::Ref<SeasonGoalCategoryContainer> self(this);
    if (events) {
        auto home = co_await events->GetHomeSpecialEvents(false);
        // The first tournament in the list wins; with none, the reset record decides the branch
        // below.
        for (const auto& e : home)
            if (Services::SpecialEventsService::IsTournament(e.Type)) {
                tournament = e;
                break;
            }
    }
    if (!self || !timerText) co_return;
    auto time = Services::ServiceLocator::Get<Services::ITimeService>();
    const Engine::DateTime now = time ? time->UTCNow() : Engine::DateTime::UtcNow();
    // A close time equal to now already counts as the knockout phase.
    if (tournament.Close > now) {
        auto config = Services::CreateUICountdown(timerText->GetGameObject(), tournament.Close, time);
        config->WithTextFormat(QUALIFIER_PHASE_ENDING2)
            .WithFormatCallback([self](const std::string& id, const std::string& value, bool active) {
                // The countdown lives on the text's object and may tick after the strip is gone,
                // hence the Ref.
                if (self) self->HandleUICountdownUpdate(id, value, active);
            })
            .WithTimeFormat(timeFormatType)
            .StartCountdown();
    } else {
        // Negative counts are shown as 0; 12 active of 64 players reads "Knockout Phase: 12 of 64
        // Remain".
        timerText->SetText(Utils::Format(KNOCKOUT_PHASE_COUNT, std::max(0, tournament.ActiveCount),
                                         std::max(0, tournament.PlayerCount)));
    }
}

}  // namespace Quorvel::Shell::Goals
