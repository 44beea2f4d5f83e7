#pragma once
// FtueController: the first-time guide. It lives on an object kept across
// scene loads, binds itself in the service container (as FtueController and
// as the mock data's IFtueGuide) and runs its designer steps in order: wait
// for the step's trigger (polled every TRIGGER_DELAY_SECONDS in the slow
// update), then darken the display with a scrim that has a round spotlight
// over the step's element, point at it with the arrow and show the
// instruction tooltip. A tap on the arrow's hit box or the tooltip's button
// completes the step (once, whichever comes first), reports it to analytics
// and goes on; a shown step whose trigger stops holding (the player left its
// screen) goes back to the latest earlier step that may start and has its
// element's target; after the last step the server is told the guide is
// complete and the guide removes itself.
//
// The status under Key (FTUEStatus) survives restarts: absent or 0 starts
// the guide; 1 (interrupted) or 2 (finished but not acknowledged) at start
// tells the server the guide is complete and removes it. The key is deleted
// only once the server has acknowledged the completion, so a failed
// completion is sent again at the next start.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Timing.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Networking/MockData/IFtueGuide.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shell/Ftue/FTUEStatus.h"
#include "src/Shell/Ftue/FtueStepData.h"
#include "src/Shell/Ftue/SpotlightMaterial.h"

namespace Engine {
class GameObject;
class CanvasGroup;
}  // namespace Engine

namespace Quorvel::Common::Networking {
class INetworkApi;
namespace MockData {
class MockDataService;
}
}  // namespace Quorvel::Common::Networking
namespace Quorvel::Common::Services {
class IMetricService;
}
namespace Quorvel::Common::Views {
class ScreenManager;
class Popup;
}  // namespace Quorvel::Common::Views

namespace Quorvel::Shell::Ftue {

class Doinker;
class SpotlightScrim;

class FtueController : public Common::Components::QuorvelComponent {
public:
    static constexpr float TRIGGER_DELAY_SECONDS = 0.8f;
    static constexpr const char* PROPS_ID = "_shapeProps";
    // The template the sign-up flow makes the guide from.
    static constexpr const char* TEMPLATE_KEY = "FtueController";

    // ---- designer data (set by the template)
    std::string ftueKey;
    int ftueVersion = 1;
    std::vector<FtueStepData> Steps;
    Engine::Ref<SpotlightScrim> scrim;
    std::shared_ptr<const SpotlightMaterial> scrimMaterial;
    Engine::Ref<Engine::RectTransform> container;
    std::string tooltipTemplate;
    std::string doinkerTemplate;
    float scrimAlpha = 0.7f;
    float scrimTransitionDuration = 0.2f;
    float spotlightTransitionDuration = 0.3f;

    const std::string& Key() const { return ftueKey; }
    int StepIndex() const { return stepIndex; }
    void SetStepIndex(int value) { stepIndex = value; }
    // The current step's completion: true once it is completed.
    Engine::TaskCompletionSource<bool> CurrentStep() const { return taskSource; }

    void Init();
    void TriggerCurrentStep();
    void Show(const FtueStepData& step);
    void SetSpotlight(std::optional<Engine::Vector3> shapeProps, bool animate);
    static void ContainInParent(Engine::RectTransform& element, const Engine::RectTransform& parent);
    // The arrow's and the tooltip's action (fire and forget); a second call
    // for a step already completed does nothing.
    void CompleteCurrentStep();
    Engine::Task<void> OnUserCompleteFtue();
    void SetStatus(FTUEStatus newStatus);
    void Remove();
    void OnLoadingScreenVisibilityChanged(bool isVisible);

    // ---- what the guide shows, for its tests and tools
    Doinker* CurrentDoinker() const { return doinker.Get(); }
    Common::Views::Popup* CurrentToolTip() const { return toolTip.Get(); }
    const std::optional<SpotlightVector>& SpotlightProperties() const { return spotlightProperties; }
    bool IsShowingStep() const { return showing; }
    bool IsRemoved() const { return removed; }

protected:
    void Awake() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    class Guide;
    Engine::Task<void> DoStep();
    // Leaves the shown step whose trigger no longer holds for the latest
    // earlier step that may start and has its element's target.
    void TakeBack();
    Engine::Task<void> CompleteStepAsync(int completedIndex);
    Engine::Task<void> FinishAtStart(bool introPlayed);
    void SetShapeProps(SpotlightVector props);
    void FadeScrim(float alpha, float duration);
    void SetPartsVisible(bool visible);

    int stepIndex = 0;
    Engine::TaskCompletionSource<bool> taskSource;
    std::optional<SpotlightVector> spotlightProperties;
    Engine::CoroutineHandle triggerHandle;
    Engine::Ref<Common::Views::Popup> toolTip;
    Engine::Ref<Doinker> doinker;
    bool showing = false;
    bool removed = false;
    bool initialised = false;
    // The step a completion is running for (-1: none).
    int completing = -1;

    std::shared_ptr<Common::Networking::MockData::MockDataService> mockDataService;
    std::shared_ptr<Common::Views::ScreenManager> screenManager;
    std::shared_ptr<Common::Networking::INetworkApi> networkApi;
    std::shared_ptr<Common::Services::IMetricService> metricService;
    std::shared_ptr<Guide> guide;
    Engine::Subscription loadingSubscription;
    Common::Utils::Logger logger = Common::Utils::Logger::GetLogger<FtueController>();
};

}  // namespace Quorvel::Shell::Ftue
