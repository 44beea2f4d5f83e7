#pragma once
// ZeroBalancePanel: stands in for the balance while it is 0. It offers a
// basic prize spin (while the player has spins left for the day; else the
// "Out of tries" alert, and a user refresh once the server's MsToPenny delay
// has passed) and the mega spin of its TowerBoostButton, and tells its
// listeners Busy while a basic spin runs, then Completed when the balance
// grew or Idle when it did not (a dismissed mega spin reports Idle).

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Timing.h"
#include "engine/scene/Component.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Utils/Logger.h"

namespace Engine {
class CanvasGroup;
class Text;
class Transform;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GradientButton;
}

namespace Quorvel::Shell::Tower {

class TowerBoostButton;

class ZeroBalancePanel : public Engine::Component {
public:
    enum class Status { Idle = 0, Busy = 1, Completed = 2 };
    static constexpr const char* TEMPLATE_KEY = "ZeroBalancePanel";
    static constexpr const char* CAPTION = "BOOST BALANCE UP TO {0}";
    static constexpr const char* OUT_OF_TRIES_TEMPLATE = "Out-Pennies";
    static constexpr const char* OUT_OF_TRIES_TITLE = "Out of tries for today";
    static constexpr const char* OUT_OF_TRIES_TEXT =
        "Due to our advertisers, tries per day are limited. Come back tomorrow for more chances at the "
        "money.";
    static constexpr const char* GO_TO_GOALS = "GO TO GOALS";
    static constexpr const char* BACK_TO_HOME = "BACK TO HOME";

    Common::Components::GradientButton* defaultOptionButton = nullptr;
    TowerBoostButton* boosterButton = nullptr;
    Engine::Text* startCaption = nullptr;
    Engine::Text* boosterCaption = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    float introDuration = 0.4f;
    float transitionStartScale = 0.75f;
    Common::Utils::EaseType introEase = Common::Utils::EaseType::CubicEaseInOut;
    Common::Utils::EaseType outroEase = Common::Utils::EaseType::CubicEaseInOut;

    Status CurrentStatus() const { return currentStatus; }
    // Whether a user refresh is scheduled for the end of the try countdown.
    bool RefreshScheduled() const { return countdownHandle.IsRunning(); }

    void Init(Engine::Transform* resolutionParent, std::vector<std::function<void(Status)>> onStatusUpdated);
    void SetStatus(Status newStatus);
    void SetInputEnabled(bool value);
    void AnimateElements(bool isIntro);
    void OnDefaultClick();
    void GetUser();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    Engine::Task<void> OnDefaultClickAsync();
    void OnBoostAttemptStatusChanged(int status);

    Status currentStatus = Status::Idle;
    std::vector<std::function<void(Status)>> onStatusUpdated;
    Engine::CoroutineHandle countdownHandle;
    std::set<std::string> loadedAssets;
    Common::Utils::Logger logger{std::string("Quorvel.Shell.ZeroBalancePanel")};
    Engine::Subscription defaultClick, boostStatus;
    bool spinning = false;
};

}  // namespace Quorvel::Shell::Tower
