/*
 * Chooses which cards of a category are visible and drives the text of its timer. Init works from
 * the goals the cards already hold, so the cards must be added and filled before it runs. It shows
 * a range around the first unclaimed card, then starts a countdown or sets a fixed text. SetTimer
 * counts to the first card's expiry, and its updates arrive in HandleUICountdownUpdate, which
 * writes the text and raises OnGoalExpired when the countdown is no longer active.
 */
#include "src/Shell/Goals/GoalCategoryContainer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Services/ITimeService.h"
#include "src/Shared/Services/UITimerCountdown.h"
#include "src/Shell/Goals/GoalCard.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using GoalState = Networking::NWUserGoal::GoalState;

int GoalCategoryContainer::GetFirstUnclaimedIndex() const {
    for (std::size_t i = 0; i < GoalCards.size(); ++i)
        if (GoalCards[i]->UserGoal().ActiveState != GoalState::Claimed) return static_cast<int>(i);
    // With every card claimed the last one is returned, so Init still has a card to show. An empty
    // list gives 0.
    return GoalCards.empty() ? 0 : static_cast<int>(GoalCards.size()) - 1;
}

int GoalCategoryContainer::GetFirstClaimedIndex() const {
    // Walks from the back, so the result is the claimed card with the highest index: claimed cards
    // 0, 1 and 2 give 2. The 0 returned when none is claimed looks the same as card 0 being
    // claimed.
    for (std::size_t i = GoalCards.size(); i-- > 0;)
        if (GoalCards[i]->UserGoal().ActiveState == GoalState::Claimed) return static_cast<int>(i);
    return 0;
}

// The end is exclusive, and an end beyond the list is harmless because only existing cards are
// visited.
void GoalCategoryContainer::SetRangeActive(int startIndex, int endIndex) {
    for (int i = 0; i < static_cast<int>(GoalCards.size()); ++i)
        GoalCards[i]->GetGameObject().SetActive(startIndex <= i && i < endIndex);
}

void GoalCategoryContainer::Init() {
    const int i = GetFirstUnclaimedIndex();
    switch (ContainerData.DisplayStyle) {
        case Views::GoalContainerDisplayStyle::FirstActive: SetRangeActive(i, i + 1); break;
        // Integer division finds the start of the set: first unclaimed index 4 gives 3, so cards
        // 3, 4 and 5 show. A last set with fewer than three cards shows what there is.
        case Views::GoalContainerDisplayStyle::SetsOfThree: SetRangeActive(i / 3 * 3, i / 3 * 3 + 3); break;
        case Views::GoalContainerDisplayStyle::All: break;
    }
    if (!timerText || GoalCards.empty()) return;
    switch (ContainerData.GoalTimerDisplayOption) {
        case Views::GoalTimerDisplayOption::Basic:
        case Views::GoalTimerDisplayOption::Season: StartTimer(BASIC_TIMER_FORMAT); break;
        case Views::GoalTimerDisplayOption::BoxDaily: {
            bool anyUnclaimed = false;
            for (auto* card : GoalCards) anyUnclaimed |= card->UserGoal().ActiveState != GoalState::Claimed;
            // The countdown to new boxes runs only when each card is claimed. While one is still
            // open, a fixed prompt is shown instead, worded by the first card's category.
            if (!anyUnclaimed) {
                StartTimer(BOX_DAILY_TIMER_FORMAT);
            } else {
                const auto& category = GoalCards.front()->UserGoal().Category;
                timerText->SetText(category && *category == "Training" ? TRAINING_BOX_TEXT : BOX_TEXT);
            }
            break;
        }
        case Views::GoalTimerDisplayOption::None: break;
    }
}

void GoalCategoryContainer::StartTimer(std::string timerFormat) {
    auto scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>();
    auto task = SetTimer(std::move(timerFormat), Services::TimeFormat::Goals);
    if (scopes) {
        Engine::Spawn(scopes->RunInScope(std::move(task), Services::TaskScope::Screen), GetGameObject());
    } else {
        Engine::Spawn(std::move(task), GetGameObject());
    }
}

Engine::Task<void> GoalCategoryContainer::SetTimer(std::string timerFormat,
                                                   Services::TimeFormat timeFormatType) {
    if (GoalCards.empty() || !timerText) co_return;
    const Engine::DateTime expiry = GoalCards.front()->UserGoal().ExpireTime;
    // A goal without an expiry time starts no countdown and leaves the text as it is.
    if (expiry == Networking::NWNulls::DATETIME) co_return;
    auto time = Services::ServiceLocator::Get<Services::ITimeService>();
    // The local copy marks this countdown. A later SetTimer raises the member, which tells this
    // one after its pause that it has been replaced.
    const std::uint64_t generation = ++timerGeneration;
    // A goal that is already past its expiry when its countdown starts (the
    // server still serves it) asks for the re-read after a pause, not at once:
    // otherwise each re-read that brings it back starts the next one.
    const bool startsExpired = expiry <= (time ? time->UTCNow() : Engine::DateTime::UtcNow());
    auto config = Services::CreateUICountdown(timerText->GetGameObject(), expiry, time);
    // The callback and the code after the pause may run once the container is gone, so both test
    // this reference before using it.
    Engine::Ref<GoalCategoryContainer> self(this);
    config->WithTextFormat(std::move(timerFormat))
        .WithFormatCallback(
            [self, startsExpired](const std::string& id, const std::string& value, bool active) {
                // For a goal that started expired the flag is forced to true, so the callback only
                // updates the text and the event is left to the pause below.
                if (self) self->HandleUICountdownUpdate(id, value, active || startsExpired);
            })
        .WithTimeFormat(timeFormatType)
        .StartCountdown();
    if (!startsExpired) co_return;
    co_await Engine::DelaySeconds(EXPIRED_GOAL_REREAD_PAUSE_SECONDS);
    // Checked again after the pause, since in the meantime the container may have been destroyed,
    // a newer countdown started or the listeners removed.
    if (self && self->timerGeneration == generation && !self->OnGoalExpired.Empty())
        self->OnGoalExpired.Invoke();
}

void GoalCategoryContainer::HandleUICountdownUpdate(const std::string&, const std::string& value, bool isActive) {
    if (timerText) timerText->SetText(value);
    if (!isActive && !OnGoalExpired.Empty()) OnGoalExpired.Invoke();
}

void GoalCategoryContainer::OnDestroy() {
    // Listeners are dropped first, so a late countdown update finds the event empty and raises
    // nothing.
    OnGoalExpired.Clear();
    if (auto scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>())
        scopes->CancelScope(Services::TaskScope::Instance, GetGameObject().GetInstanceID());
}

}  // namespace Quorvel::Shell::Goals
