/*
 * Shows one goal on a card and reports taps on it. Init stores whether the bar shows and calls
 * Refresh, which copies the goal, fills the parts and ends by calling the setter for the goal's
 * state. The setters go through ShowOnly, which switches four lists of objects so that one look is
 * visible. Setters and OnPanelClicked are virtual, so derived cards change the look or the tap
 * without touching Refresh. The two animations return tasks for the caller to run.
 */
#include "src/Shell/Goals/GoalCard.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/IItemService.h"
#include "src/Shared/Services/IPrizeService.h"
#include "src/Shared/Services/ObjectiveIconsMap.h"
#include "src/Shared/Utils/TextBounds.h"

namespace Quorvel::Shell::Goals {

using namespace Common;
using Networking::PrizeType;
using Sequencing::Tasks;

void GoalCard::OnStart() {
    // The lambda calls the virtual method, so a derived card's own tap handling is reached without
    // binding the button again.
    if (panelButton) panelClick = panelButton->OnClick().Add([this] { OnPanelClicked(); });
}

void GoalCard::OnDestroy() {
    panelClick.Reset();
    OnCardClicked.Clear();
}

void GoalCard::Init(const NWUserGoal& goal, bool show) {
    // Must be set before Refresh, which reads it to show or hide the bar. Later direct calls to
    // Refresh keep this choice.
    showProgress = show;
    Refresh(goal);
}

void GoalCard::Refresh(const NWUserGoal& goal) {
    // The card keeps its own copy, which UserGoal() and the tap event hand out, so both follow the
    // latest Refresh.
    userGoal = goal;
    if (progressBar) progressBar->SetActive(showProgress);
    // Both sides are cast to float because an integer division would drop the fraction: 3 of 4
    // gives 0.75. A target of 0 is skipped to avoid dividing by zero, and the fill keeps its
    // previous value.
    if (progressFill && goal.TargetValue != 0)
        progressFill->SetFillAmount(static_cast<float>(goal.Progress) / static_cast<float>(goal.TargetValue));

    if (auto* icons = Services::ObjectiveIconsMap::Instance(); icons && goalIcon) {
        // When no icon is found the image keeps the sprite it had.
        if (auto icon = icons->GetObjectiveIconByKey(goal.Data.Icon.value_or(""), goal.Id)) goalIcon->SetSprite(icon);
    }
    if (description)
        description->SetText(
            Engine::RichText::Escape(Utils::TextBounds::Message(goal.Description.value_or(""))));
    if (targetValueText) targetValueText->SetText(std::to_string(goal.TargetValue));

    // Only the first prize is shown. A goal without prizes leaves the reward icon and text
    // untouched, so a reused card keeps the earlier ones.
    if ((rewardIcon || rewardText) && goal.Prizes && goal.Prizes.Count() > 0) {
        const auto& prize = goal.Prizes[0];
        auto prizes = Services::ServiceLocator::Get<Services::IPrizeService>();
        auto currency = Services::ServiceLocator::Get<Services::CurrencyService>();
        auto* icons = Services::ObjectiveIconsMap::Instance();
        // Without the prize service the type is None, which lands in the default case: the plain
        // amount and no new sprite.
        const PrizeType type = prizes ? prizes->GetPrizeTypeFor(prize) : PrizeType::None;
        std::shared_ptr<Engine::Sprite> sprite;
        std::string text;
        switch (type) {
            case PrizeType::Tokens:
                if (icons) sprite = icons->TokenSprite;
                // Without the currency service the raw amount is shown, with no currency format
                // applied.
                text = currency ? currency->ToFormattedUsd(prize.Amount, usdFormat) : std::to_string(prize.Amount);
                break;
            case PrizeType::Secondary:
                if (icons) sprite = icons->SecondaryCurrencySprite;
                text = currency ? currency->ToFormattedSecondary(prize.Amount, secondaryFormat)
                                : std::to_string(prize.Amount);
                break;
            case PrizeType::GameUnlock:
                if (prizes) sprite = prizes->GetSpriteFor(prize, true);
                text = "New Game";
                break;
            case PrizeType::Item: {
                if (prizes) sprite = prizes->GetSpriteFor(prize, true);
                text = std::to_string(prize.Amount);
                auto items = Services::ServiceLocator::Get<Services::IItemService>();
                auto item = items ? items->GetItem(prize.Name.value_or("")) : nullptr;
                // For a fractional item the parts symbol follows the number as inline sprite
                // markup, so an amount of 5 reads as "5", a space and the symbol.
                if (item && item->IsFractional() && prizes) text += " " + prizes->GetInlineSpriteStringForItemParts();
                break;
            }
            default:
                if (prizes) sprite = prizes->GetSpriteFor(prize, true);
                text = std::to_string(prize.Amount);
                break;
        }
        if (rewardIcon && sprite) rewardIcon->SetSprite(sprite);
        if (rewardText) rewardText->SetText(text);
    }

    // Inactive shares the locked look, and a state not named here gets the active one. This runs
    // last, so a derived setter sees the new userGoal and can overwrite texts set above.
    switch (goal.ActiveState) {
        case NWUserGoal::GoalState::Inactive:
        case NWUserGoal::GoalState::Locked: SetLockedState(); break;
        case NWUserGoal::GoalState::Complete: SetCompleteState(); break;
        case NWUserGoal::GoalState::Claimed: SetClaimedState(); break;
        default: SetActiveState(); break;
    }
}

// Hides the other groups first and shows the wanted one last, so an object listed in several
// groups ends up visible if the wanted group holds it. The groups are told apart by address, so
// pass one of the four member lists.
void GoalCard::ShowOnly(const std::vector<Engine::GameObject*>& shown) {
    for (const auto* group : {&completeStateObjects, &claimStateObjects, &activeStateObjects, &lockedStateObjects})
        if (group != &shown)
            for (auto* o : *group) o->SetActive(false);
    for (auto* o : shown) o->SetActive(true);
}

void GoalCard::SetLockedState() { ShowOnly(lockedStateObjects); }
void GoalCard::SetActiveState() { ShowOnly(activeStateObjects); }
void GoalCard::SetClaimedState() { ShowOnly(claimStateObjects); }
void GoalCard::SetCompleteState() { ShowOnly(completeStateObjects); }

void GoalCard::OnPanelClicked() {
    if (!OnCardClicked.Empty()) OnCardClicked.Invoke(userGoal);
}

Sequencing::FutureRef<> GoalCard::AnimateInReplace() {
    // Without content the caller still gets a task, so its chain needs no special case.
    if (!animationContent) return Tasks::Immediate();
    auto* content = animationContent;
    const Engine::Vector3 offset = animateInReplaceOffset;
    // Placed at the offset right away, so the content does not sit at its final place while the
    // task waits for its turn in a chain.
    content->SetLocalPosition(offset);
    auto slide = Tasks::MoveToLocal(*content, {0, 0, 0}, animateInReplaceTime);
    slide->OnStarted([content, offset] { content->SetLocalPosition(offset); });
    return slide;
}

Sequencing::FutureRef<> GoalCard::AnimateOutReplace() {
    if (!animationContent) return Tasks::Immediate();
    return Tasks::MoveToLocal(*animationContent, animateOutReplaceOffset, animateOutReplaceTime);
}

}  // namespace Quorvel::Shell::Goals
