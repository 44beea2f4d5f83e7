#pragma once
// GoalCategoryContainer: the cards of one goal category under a title. It
// decides which cards show (the container data's display style), runs the
// category's countdown text and raises OnGoalExpired when it runs out.
//
// The cards themselves belong to the screen that made them under
// `container`; GoalCards lists the ones the screen added, in order.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Services/TimeFormat.h"
#include "src/Shared/Views/Goals/GoalContainerData.h"

namespace Engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quorvel::Shell::Goals {

class GoalCard;
class GoalRewardAnimator;

class GoalCategoryContainer : public Common::Components::QuorvelComponent {
public:
    static constexpr const char* BASIC_TIMER_FORMAT = "{0} Remain";
    static constexpr const char* BOX_DAILY_TIMER_FORMAT =
        "<color=#4EE5D5FF>3 new boxes to open in</color> <color=#FFFFFFFF>{0}</color>";
    static constexpr const char* TRAINING_BOX_TEXT =
        "<color=#FFFFFF7D>Training: Win a game to open next box!</color>";
    static constexpr const char* BOX_TEXT = "<color=#FFFFFF7D>Win a game to open a mystery box!</color>";
    // How long a countdown that starts already past its goal's expiry waits
    // before it raises OnGoalExpired, so a server that keeps serving an
    // expired goal is read at most once per pause.
    static constexpr double EXPIRED_GOAL_REREAD_PAUSE_SECONDS = 30.0;

    Engine::Text* text = nullptr;
    Engine::RectTransform* root = nullptr;
    Engine::GameObject* container = nullptr;
    Engine::GameObject* childRoot = nullptr;
    GoalRewardAnimator* Animator = nullptr;
    Engine::Text* timerText = nullptr;
    Common::Views::GoalContainerData ContainerData;
    std::vector<GoalCard*> GoalCards;
    Engine::Event<> OnGoalExpired;

    void ClearCards() { GoalCards.clear(); }
    void AddCard(GoalCard* card) { GoalCards.push_back(card); }
    GoalCard* GetGoalCardAtIndex(int index) const { return GoalCards.at(static_cast<std::size_t>(index)); }
    int GetFirstUnclaimedIndex() const;
    int GetFirstClaimedIndex() const;
    void SetRangeActive(int startIndex, int endIndex);

    virtual void Init();
    virtual Engine::Task<void> SetTimer(std::string timerFormat, Common::Services::TimeFormat timeFormatType);
    void HandleUICountdownUpdate(const std::string& id, const std::string& value, bool isActive);

protected:
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }
    // Starts SetTimer in the Screen scope, reporting a failure in the log.
    void StartTimer(std::string timerFormat);

private:
    // Counts SetTimer's countdowns: a pause before the re-read raises
    // OnGoalExpired only if no newer countdown has started since.
    std::uint64_t timerGeneration = 0;
};

}  // namespace Quorvel::Shell::Goals
