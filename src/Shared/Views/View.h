#pragma once
// View: the base of every screen and dialog. A view is made from a template
// by a view stack (ViewManager<T>), shown with a transition, given the back
// key while it is the most recently activated one, and dismissed or
// destroyed by its stack.
//
// Lifecycle (see ViewManager for the stack's side):
//   created     OnCreated: alpha group, back-button and scope services
//   presented   input off, pushed, enter transition running
//   current     at the end of the transition: input on, Activate (which
//               registers the back-key listener the first time)
//   covered     a newer view on top; stays a back-key listener behind it
//   dismissed   Dismiss: OnDismissed handlers (the stack pops the view),
//               LifetimeTask completes with true, the Instance scope ends
//   destroyed   after its leave transition, or at once by Destroy
//
// LifetimeTask completes once: true on a dismissal, the value given to
// Destroy otherwise, and false when the object is torn down without either,
// so nothing waiting for a view can hang.
//
// Transitions: the stack records each transition it runs on the view
// (TrackTransition); those still running when the view is destroyed end
// there, without completing, so no tween outlives the view it moves.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Services/BackButtonService.h"
#include "src/Shared/Services/IBackButtonDelegate.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Views/ViewTransition.h"

namespace Quorvel::Common::Views {

class View : public Components::QuorvelComponent, public Services::IBackButtonDelegate {
public:
    ViewTransition TransitionEffect = ViewTransition::Fade;
    float TransitionDuration = 1.0f;
    bool ShowBottomBar = false;
    bool ShowTopBar = false;

    View() = default;

    bool Initialized() const { return initialized; }
    // Completes once: true when dismissed, else the value of Destroy.
    const Engine::TaskCompletionSource<bool>& LifetimeTask() const { return LifetimeTaskSource; }

    virtual void OnCreated();
    virtual void Dismiss();
    virtual void Cleanup();
    virtual void SetInputEnabled(bool value);
    virtual void Activate();
    bool HandleBackButton() override { return true; }

    void OnDismissRequested(std::function<void()> onDismiss);
    // Removes the view without a dismissal: ends its Instance scope, cleans
    // up, completes LifetimeTask with `wasDismissed` and destroys its object
    // at once (hidden now, torn down at the end of the frame).
    void Destroy(bool wasDismissed);
    // Completes LifetimeTask when it has not completed yet.
    void CompleteLifetime(bool value) { LifetimeTaskSource.TrySetResult(value); }

    // A transition running on this view, and the sequence it runs in (when
    // it is one step of a longer one: the sequence ends with it).
    void TrackTransition(Sequencing::FutureRef<> transition, Sequencing::FutureRef<> sequence = nullptr);
    // Ends the recorded transitions that still run (without completing or
    // notifying them).
    void EndTransitions();

    bool InputEnabled() const { return inputEnabled; }
    bool IsBackButtonListener() const { return listening; }

    // Found or added on first use.
    Engine::CanvasGroup* AlphaGroup();
    Engine::Canvas* Canvas();
    Engine::GraphicRaycaster* Raycaster();
    Engine::RectTransform* LayoutRect();

protected:
    void Awake() override { OnCreated(); }
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    std::shared_ptr<Services::BackButtonService> backButtonService;
    std::shared_ptr<Services::IScopedExecutionService> ScopedExecutionService;
    Engine::TaskCompletionSource<bool> LifetimeTaskSource;

private:
    void CancelInstanceScope();

    struct RunningTransition {
        Sequencing::FutureRef<> transition;
        Sequencing::FutureRef<> sequence;
    };
    std::vector<RunningTransition> transitions;
    std::vector<std::function<void()>> dismissHandlers;
    bool initialized = false;
    bool listening = false;
    bool inputEnabled = true;
    bool created = false;
    Engine::Ref<Engine::CanvasGroup> alphaGroup;
};

}  // namespace Quorvel::Common::Views
