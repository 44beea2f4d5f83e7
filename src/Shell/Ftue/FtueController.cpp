/*
 * Runs a first-time guide as a list of steps, one at a time. Init either starts at step 0 or, if
 * the guide was begun or finished before, goes to FinishAtStart. For each step DoStep loads mock
 * data, waits for the trigger, calls Show and watches that the trigger holds; TakeBack returns to
 * an earlier step when it does not. A tap goes through CompleteCurrentStep to CompleteStepAsync,
 * which starts the next step or reports completion and removes the guide. The flags showing and
 * removed decide which late taps and repeated removals are ignored, and the stored status carries
 * progress over to the next launch.
 */
#include "src/Shell/Ftue/FtueController.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Networking/ErrCode.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/FtueCompleteRequest.h"
#include "src/Shared/Sequencing/FutureExtensions.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IMetricService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Popup.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/Ftue/Doinker.h"
#include "src/Shell/Ftue/SpotlightScrim.h"

namespace Quorvel::Shell::Ftue {

using Common::StateData;
using Common::Sequencing::Tasks;
using Common::Sequencing::Extensions::Async::Async;
using Common::Services::ServiceLocator;
namespace Net = Common::Networking;

// What the guide-driven mock sources read of the guide.
class FtueController::Guide final : public Net::MockData::IFtueGuide {
public:
    // Keeps only an Engine::Ref to the controller, so an adapter that outlives it answers with no
    // steps, index 0 and destroyed.
    explicit Guide(FtueController* owner) : owner(owner) {}
    std::vector<std::string> StepIds() const override {
        std::vector<std::string> ids;
        if (auto* c = owner.Get())
            for (const auto& s : c->Steps) ids.push_back(s.Id);
        return ids;
    }
    int StepIndex() const override { return owner ? owner->StepIndex() : 0; }
    // Counts as destroyed from the moment Remove sets its flag, even if the object itself still
    // exists.
    bool IsDestroyed() const override { return !owner || owner->IsRemoved(); }

private:
    Engine::Ref<FtueController> owner;
};

namespace {

// Uses shared_ptr's aliasing constructor with an empty owner: the pointer reaches the component
// but never deletes it or keeps it alive. The bindings must therefore be removed when the guide
// goes, as Remove and OnDestroy do.
template <typename T>
std::shared_ptr<T> NotOwned(T* component) {
    // The guide's object owns the guide; the container only points at it.
    return std::shared_ptr<T>(std::shared_ptr<void>(), component);
}

// An object without a RectTransform gives a rectangle of zero size at its position, so its
// spotlight is only as large as the padding.
Engine::Rect WorldRectOf(Engine::GameObject& go) {
    if (auto* rt = go.GetTransformAs<Engine::RectTransform>()) return rt->WorldRect();
    const Engine::Vector3 p = go.GetTransform().Position();
    return {p.x, p.y, 0, 0};
}

}  // namespace

void FtueController::Awake() {
    // There is at most one guide.
    if (ServiceLocator::TryGet<Net::MockData::IFtueGuide>()) {
        logger.Warn("A first-time guide is already running; this one removes itself");
        // Set before the object is destroyed, so that OnStart does not run Init and OnDestroy does
        // not remove the bindings of the guide already running.
        removed = true;
        Engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    guide = std::make_shared<Guide>(this);
    ServiceLocator::Bind<FtueController>(NotOwned(this));
    ServiceLocator::Bind<Net::MockData::IFtueGuide>(
        std::static_pointer_cast<Net::MockData::IFtueGuide>(guide));
    mockDataService = ServiceLocator::Get<Net::MockData::MockDataService>();
    screenManager = ServiceLocator::Get<Common::Views::ScreenManager>();
    networkApi = ServiceLocator::Get<Net::INetworkApi>();
    metricService = ServiceLocator::Get<Common::Services::IMetricService>();
    if (screenManager) {
        loadingSubscription = screenManager->OnLoadingScreenVisibilityChanged.Add(
            [this](const bool& visible) { OnLoadingScreenVisibilityChanged(visible); });
    }
}

void FtueController::OnStart() {
    // The template sets the designer data after the guide is made: start then.
    if (!removed) Init();
}

// Sets up the scrim and decides, from the stored status and the user's profile, whether the guide
// runs. A second call does nothing.
void FtueController::Init() {
    if (initialised) return;
    initialised = true;
    if (scrim)
        scrim->SetMaterial(
            std::make_shared<SpotlightMaterial>(scrimMaterial ? *scrimMaterial : SpotlightMaterial{}));
    SetSpotlight(std::nullopt, false);
    // Only the alpha is set to 0 and the colour is kept; the first Show fades the scrim in.
    if (scrim) scrim->SetColor({scrim->GetColor().r, scrim->GetColor().g, scrim->GetColor().b, 0});
    const int stored = Engine::Preferences::GetInt(ftueKey, static_cast<int>(FTUEStatus::NOT_STARTED));
    const bool introPlayed = StateData::LastUser().Profile.OnboardingPrefs.IntroPlayed;
    // A missing key reads as NOT_STARTED. A stored STARTED means an earlier run was cut short, and
    // COMPLETED that its key was never deleted; both end the guide here, as does a profile whose
    // intro was played.
    if (stored != static_cast<int>(FTUEStatus::NOT_STARTED) || introPlayed) {
        Engine::Spawn(FinishAtStart(introPlayed), GetGameObject());
        return;
    }
    // Stored before the first step shows, so that a run cut short is recognised at the next
    // launch.
    SetStatus(FTUEStatus::STARTED);
    stepIndex = 0;
    TriggerCurrentStep();
}

Engine::Task<void> FtueController::FinishAtStart(bool introPlayed) {
    Engine::Ref<FtueController> self(this);
    // An interrupted guide is not resumed. The server learns it is complete
    // (an interrupted one never told it; a finished one whose completion
    // failed is told again); a server that says the intro was played already
    // has nothing to learn.
    SetStatus(FTUEStatus::COMPLETED);
    // A played intro needs no request, and the key can go: the next launch finds the intro played
    // in the profile and ends the guide again.
    if (introPlayed) {
        Engine::Preferences::DeleteKey(ftueKey);
    } else {
        co_await OnUserCompleteFtue();
        // The guide may have been destroyed while the request ran, so no member is touched before
        // this check.
        if (!self) co_return;
    }
    Remove();
}

// Stops the earlier step's coroutine first, so that two of them never wait on triggers or show
// steps side by side.
void FtueController::TriggerCurrentStep() {
    if (triggerHandle.IsValid()) Engine::Timing::KillCoroutine(triggerHandle);
    triggerHandle =
        Engine::Timing::RunCoroutine(DoStep(), GetGameObject(), Engine::Segment::SlowUpdate, "FtueStep");
}

// Each pass of the loop handles one step. A completed step ends the coroutine, and
// CompleteStepAsync starts a new one for the next step; the loop repeats only after TakeBack has
// moved stepIndex to an earlier step.
Engine::Task<void> FtueController::DoStep() {
    for (;;) {
        taskSource = Engine::TaskCompletionSource<bool>();
        if (stepIndex < 0 || static_cast<std::size_t>(stepIndex) >= Steps.size()) co_return;
        const FtueStepData& step = Steps[static_cast<std::size_t>(stepIndex)];
        // Loaded before the trigger is first tested. Keys already loaded are skipped, which
        // matters when TakeBack returns to a step that loaded them before.
        if (mockDataService)
            for (const auto& key : step.MockDataKeysToLoad)
                if (!mockDataService->IsLoaded(key)) mockDataService->LoadMockDataByKey(key);
        // A step without a trigger starts at once; otherwise the trigger is polled every
        // TRIGGER_DELAY_SECONDS.
        while (step.Trigger && !step.Trigger->Invoke())
            co_await Engine::Timing::WaitForSeconds(TRIGGER_DELAY_SECONDS);
        if (step.StartDelay > 0) co_await Engine::Timing::WaitForSeconds(step.StartDelay);
        Show(step);
        // While the step shows, its trigger must go on holding: a player who
        // leaves its screen (the back key) is taken back to the step before.
        bool lost = false;
        while (showing && step.Trigger && !lost) {
            co_await Engine::Timing::WaitForSeconds(TRIGGER_DELAY_SECONDS);
            // A tap during the wait may have completed the step and closed its screen. Testing
            // showing again keeps that from being taken for a lost trigger.
            lost = showing && !step.Trigger->Invoke();
        }
        if (!lost) co_return;
        TakeBack();
    }
}

void FtueController::TakeBack() {
    logger.Info("The guide's step {0} lost its trigger: back to the step before",
                Steps[static_cast<std::size_t>(stepIndex)].Id);
    // Cleared first, so that a late tap on the arrow or tooltip being destroyed cannot complete
    // the step.
    showing = false;
    if (auto* t = toolTip.Get()) Engine::GameObject::Destroy(&t->GetGameObject());
    if (auto* d = doinker.Get()) Engine::GameObject::Destroy(&d->GetGameObject());
    toolTip = nullptr;
    doinker = nullptr;
    FadeScrim(0, scrimTransitionDuration);
    // Clearing the spotlight also lets the next Show fade the scrim in, since Show does so only
    // when no spotlight is set.
    SetSpotlight(std::nullopt, false);
    // The latest earlier step that may start now (or the first).
    // A step whose element has no target now (a level's PLAY once its
    // button has closed) could only be skipped: it is passed over too.
    int back = stepIndex - 1;
    // From step 4 this tries 3, 2 and 1, and settles on 0 untested if none can start. From step 0
    // the index begins at -1 and is raised to 0 below; DoStep then waits for that step's trigger
    // as usual.
    while (back > 0) {
        const FtueStepData& earlier = Steps[static_cast<std::size_t>(back)];
        if ((!earlier.Trigger || earlier.Trigger->Invoke()) &&
            (!earlier.ActiveElement || earlier.ActiveElement->Get()))
            break;
        --back;
    }
    stepIndex = std::max(back, 0);
}

void FtueController::Show(const FtueStepData& step) {
    logger.Info("The guide shows its step {0}", step.Id);
    if (!spotlightProperties) FadeScrim(scrimAlpha, scrimTransitionDuration);
    // Set before anything is built, because CompleteCurrentStep, which this method may call at its
    // end, ignores a step that is not showing.
    showing = true;
    bool tappable = false;
    if (step.ActiveElement) {
        Engine::GameObject* target = step.ActiveElement->Get();
        if (!target) {
            logger.Warn("The guide's step {0} has no target for its element: no spotlight and no arrow",
                        step.Id);
        } else {
            const Engine::Rect r = WorldRectOf(*target);
            const Engine::Vector2 offset = step.ActiveElement->SpotlightOffset();
            const Engine::Vector3 centre{r.x + r.width / 2 + offset.x, r.y + r.height / 2 + offset.y, 0};
            // The third value is half the target's width plus the padding; the height does not
            // enter. A target 200 wide and 80 high at (100, 300), with no offset and a padding of
            // 20, gives (200, 340, 120).
            SetSpotlight(
                Engine::Vector3{centre.x, centre.y, r.width / 2 + step.ActiveElement->SpotlightPadding()},
                true);
            if (step.ActiveElement->HasDoinker() && container) {
                Engine::GameObject* made =
                    Engine::Templates::Instantiate(doinkerTemplate, &container->GetGameObject());
                // The template may be missing or lack a Doinker. The step then counts as tappable
                // only if its tooltip has a button.
                if (auto* d = made ? made->GetComponent<Doinker>() : nullptr) {
                    doinker = d;
                    d->Init(target, step.ActiveElement->DoinkerAngle(), step.ActiveElement->DoinkerOffset(),
                            step.UsesOverlayCanvas, [this] { CompleteCurrentStep(); });
                    tappable = true;
                }
            }
        }
    }
    if (!step.InstructionText.empty() && container) {
        Engine::GameObject* made =
            Engine::Templates::Instantiate(tooltipTemplate, &container->GetGameObject());
        if (auto* popup = made ? made->GetComponent<Common::Views::Popup>() : nullptr) {
            toolTip = popup;
            if (auto* rt = made->GetTransformAs<Engine::RectTransform>()) {
                const Engine::Rect area = container->WorldRect();
                // The instruction's position is a fraction of the container: 0.5 in a container
                // 1080 wide that starts at 0 gives x = 540. ContainInParent then pulls the tooltip
                // back inside where it sticks out.
                rt->SetPosition({area.x + area.width * step.InstructionPosition.x,
                                 area.y + area.height * step.InstructionPosition.y, rt->Position().z});
                rt->SetRotation(0);
                ContainInParent(*rt, *container);
            }
            popup->SetState({step.InstructionText, step.ButtonText, [this] { CompleteCurrentStep(); }});
            // A tooltip without button text only informs, so it does not count as something to
            // tap.
            if (!step.ButtonText.empty()) tappable = true;
        }
    }
    if (!tappable) {
        // Nothing on screen can complete the step: go on rather than stay stuck.
        logger.Warn("The guide's step {0} shows nothing to tap; it is skipped", step.Id);
        CompleteCurrentStep();
    }
}

void FtueController::SetShapeProps(SpotlightVector props) {
    if (scrim) scrim->SetVector(PROPS_ID, props);
}

// Without shape values the stored spotlight is cleared and zeros are written. With animate the
// centre is set at once and only the size grows from 0.
void FtueController::SetSpotlight(std::optional<Engine::Vector3> shapeProps, bool animate) {
    if (shapeProps)
        spotlightProperties = SpotlightVector{shapeProps->x, shapeProps->y, shapeProps->z, 0};
    else
        spotlightProperties.reset();
    const SpotlightVector target = spotlightProperties.value_or(SpotlightVector{});
    if (!animate) {
        SetShapeProps({target.x, target.y, target.z, 0});
        return;
    }
    SetShapeProps({target.x, target.y, 0, 0});
    Engine::Ref<FtueController> self(this);
    Tasks::Tween(self, spotlightTransitionDuration, [target](Engine::Ref<FtueController>& c, float t) {
        // BackEaseOut runs slightly past 1 before it settles, so the spotlight briefly grows
        // beyond its final size.
        if (c) c->SetShapeProps({target.x, target.y, target.z * t, 0});
    })->SetEase(Common::Utils::EaseType::BackEaseOut);
}

// Moves the element by the least amount that brings it inside the parent, each axis by itself. The
// edges are measured against the position, so the pivot does not matter.
void FtueController::ContainInParent(Engine::RectTransform& element, const Engine::RectTransform& parent) {
    const Engine::Rect e = element.WorldRect();
    const Engine::Rect p = parent.WorldRect();
    const Engine::Vector3 at = element.Position();
    auto clampAxis = [](float pos, float eMin, float eMax, float pMin, float pMax) {
        float low = pos + (pMin - eMin);
        float high = pos + (pMax - eMax);
        // With the element at 50..150, its position 100 and the parent at 0..120, the range is
        // 50..70 and the result 70. An element larger than the parent turns the range round; after
        // the swap it is kept covering the parent instead.
        if (low > high) std::swap(low, high);
        return std::clamp(pos, low, high);
    };
    element.SetPosition({clampAxis(at.x, e.XMin(), e.XMax(), p.XMin(), p.XMax()),
                         clampAxis(at.y, e.YMin(), e.YMax(), p.YMin(), p.YMax()), at.z});
}

void FtueController::CompleteCurrentStep() {
    // The arrow and the tooltip both complete the step: only the first tap counts.
    if (!showing || removed) return;
    showing = false;
    // The index is passed by value, so the coroutine finishes the step that was tapped.
    Engine::Spawn(CompleteStepAsync(stepIndex), GetGameObject());
}

// Cleans up after a step and moves on. The arrow and tooltip go at once, while the next step waits
// for the scrim to fade.
Engine::Task<void> FtueController::CompleteStepAsync(int completedIndex) {
    Engine::Ref<FtueController> self(this);
    if (auto* t = toolTip.Get()) Engine::GameObject::Destroy(&t->GetGameObject());
    if (auto* d = doinker.Get()) Engine::GameObject::Destroy(&d->GetGameObject());
    toolTip = nullptr;
    doinker = nullptr;
    if (mockDataService && completedIndex >= 0 && static_cast<std::size_t>(completedIndex) < Steps.size()) {
        for (const auto& key : Steps[static_cast<std::size_t>(completedIndex)].MockDataKeysToUnload)
            mockDataService->UnloadMockData(key);
    }
    stepIndex = completedIndex + 1;
    // The metric gets the index already advanced: finishing the first step, index 0, sends 1.
    if (metricService) metricService->SendFtueStepMetric(ftueKey, ftueVersion, stepIndex);
    taskSource.TrySetResult(true);
    if (scrim) {
        co_await Async(Tasks::Fade(*scrim, 0, scrimTransitionDuration));
        if (!self) co_return;
    }
    // The spotlight is cleared only after the fade, so it stays in place while the scrim
    // disappears.
    SetSpotlight(std::nullopt, false);
    if (static_cast<std::size_t>(stepIndex) < Steps.size()) {
        TriggerCurrentStep();
        co_return;
    }
    // Stored before the request, so that if the app ends or the request fails, the next launch
    // goes to FinishAtStart and tells the server again.
    SetStatus(FTUEStatus::COMPLETED);
    co_await OnUserCompleteFtue();
    if (!self) co_return;
    Remove();
}

// Tells the server that the guide is done and deletes the stored key once that is acknowledged.
// Failures are logged and not passed on, so the callers always go on to remove the guide.
Engine::Task<void> FtueController::OnUserCompleteFtue() {
    Engine::Ref<FtueController> self(this);
    // Copied because the guide may be destroyed during the request, and the key is still needed
    // afterwards.
    const std::string key = ftueKey;
    try {
        auto api = networkApi ? networkApi : ServiceLocator::Get<Net::INetworkApi>();
        // Thrown to reach the handler below, so a missing service is logged like a failed request
        // and leaves the key in place.
        if (!api) throw std::runtime_error("no network service");
        Net::NWUser user = co_await api->ExecuteRequest(
            std::make_shared<Net::Requests::FtueCompleteRequest>(), "OnUserCompleteFtue", __FILE__, __LINE__);
        // The reply replaces the last user, whose profile Init reads to decide whether the intro
        // was played.
        StateData::SetLastUser(std::move(user));
        Engine::Preferences::DeleteKey(key);
    } catch (const Net::NetworkException& e) {
        // A server that had the completion already has acknowledged it.
        if (e.ErrorCodeValue() == static_cast<int>(Net::ErrCode::FtuePreviouslyCompleted)) {
            Engine::Preferences::DeleteKey(key);
        } else {
            // The key keeps its COMPLETED value, so the completion is sent again at the next
            // launch.
            Engine::Log::Exception(e, "The first-time guide's completion failed");
        }
    } catch (const std::exception& e) {
        Engine::Log::Exception(e, "The first-time guide's completion failed");
    }
}

void FtueController::SetStatus(FTUEStatus newStatus) {
    Engine::Preferences::SetInt(ftueKey, static_cast<int>(newStatus));
}

// Ends the guide once; later calls return at the flag. The bindings go before the object, because
// they point at it without owning it, and the flag keeps OnDestroy from removing them again.
void FtueController::Remove() {
    if (removed) return;
    removed = true;
    if (triggerHandle.IsValid()) Engine::Timing::KillCoroutine(triggerHandle);
    ServiceLocator::RemoveBinding<FtueController>();
    ServiceLocator::RemoveBinding<Net::MockData::IFtueGuide>();
    Engine::GameObject::Destroy(&GetGameObject());
}

// Switches only the two objects; showing and stepIndex stay as they are, so the step is still
// current when the parts return.
void FtueController::SetPartsVisible(bool visible) {
    if (scrim) scrim->GetGameObject().SetActive(visible);
    if (container) container->GetGameObject().SetActive(visible);
}

void FtueController::OnLoadingScreenVisibilityChanged(bool isVisible) {
    SetPartsVisible(!isVisible);
}

// Starts the fade without waiting for it, unlike CompleteStepAsync, which must wait before the
// next step.
void FtueController::FadeScrim(float alpha, float duration) {
    if (scrim) Tasks::Fade(*scrim, alpha, duration);
}

void FtueController::OnDestroy() {
    loadingSubscription.Reset();
    // A guide that removed itself in Awake, or that went through Remove, has the flag set and
    // leaves the bindings alone.
    if (!removed && guide) {
        // Destroyed without Remove (the app closing): leave the container clean.
        removed = true;
        ServiceLocator::RemoveBinding<FtueController>();
        ServiceLocator::RemoveBinding<Net::MockData::IFtueGuide>();
    }
}

}  // namespace Quorvel::Shell::Ftue
