#pragma once
// GoalCard: one goal (NWUserGoal) on a card: its icon, description, progress
// bar and target, its first prize and a look per state (locked, active,
// complete, claimed). A tap on the panel raises OnCardClicked with the goal.
//
// Cards are made from the templates GoalTemplates registers ("GoalCard",
// "GoalCardFull", "GoalCardSeason") inside a category container's card area;
// the goals screen and the home screen fill them with Init. Every part of a
// card is optional (a template may leave one out) and is skipped when it is
// missing. The description is the server's text and is escaped.
//
// AnimateInReplace and AnimateOutReplace are tasks of the task engine, so a
// caller can put them into its own chains and waits: the slide in puts the
// content at its offset again when it actually begins.

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "src/Shared/Networking/Records/NWUserGoal.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Utils/CurrencyUtils.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
class UIGradient;
}  // namespace Engine

namespace Quorvel::Shell::Goals {

class GoalCard : public Common::Components::QuorvelComponent {
public:
    using NWUserGoal = Common::Networking::NWUserGoal;

    // ---- parts (set by the template's builder; each may be missing)
    Engine::UIGradient* backgroundGradient = nullptr;
    Engine::Image* goalIcon = nullptr;
    Engine::Button* panelButton = nullptr;
    Engine::GameObject* progressBar = nullptr;
    Engine::Text* targetValueText = nullptr;
    Engine::Image* progressFill = nullptr;
    Engine::Image* progressBackground = nullptr;
    Engine::Text* description = nullptr;
    Engine::Text* rewardText = nullptr;
    Engine::Image* rewardIcon = nullptr;
    std::vector<Engine::GameObject*> completeStateObjects, claimStateObjects, activeStateObjects,
        lockedStateObjects;
    Engine::RectTransform* animationContent = nullptr;
    Engine::Vector3 animateInReplaceOffset{-400, 0, 0};
    float animateInReplaceTime = 1;
    Engine::Vector3 animateOutReplaceOffset{400, 0, 0};
    float animateOutReplaceTime = 1;
    Engine::Transform* AnimationTarget = nullptr;
    Common::Utils::CurrencyUtils::UsdFormat usdFormat{false, false, false};
    Common::Utils::CurrencyUtils::SecondaryFormat secondaryFormat{false};

    Engine::Event<const NWUserGoal&> OnCardClicked;

    virtual void Init(const NWUserGoal& userGoal, bool showProgress);
    void Refresh(const NWUserGoal& userGoal);
    const NWUserGoal& UserGoal() const { return userGoal; }
    Engine::Image* ProgressFill() const { return progressFill; }

    Common::Sequencing::FutureRef<> AnimateInReplace();
    Common::Sequencing::FutureRef<> AnimateOutReplace();

    virtual void SetLockedState();
    virtual void SetActiveState();
    virtual void SetClaimedState();
    virtual void SetCompleteState();
    virtual void OnPanelClicked();

protected:
    void OnStart() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    void ShowOnly(const std::vector<Engine::GameObject*>& shown);

    NWUserGoal userGoal{};
    bool showProgress = true;

private:
    Engine::Subscription panelClick;
};

}  // namespace Quorvel::Shell::Goals
