/*
 * Runs a view's life from creation to teardown, for the stack that shows it. Activation registers
 * the view for the back key, and cleanup undoes that and drops the dismissal handlers. A
 * dismissal, a direct destroy and the object's own teardown can follow one another, so the steps
 * they share tolerate being repeated, and the first result given to the lifetime task stands.
 */
#include "src/Shared/Views/View.h"

#include "engine/scene/GameObject.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Views {

using Services::ServiceLocator;

void View::OnCreated() {
    created = true;
    AlphaGroup();
    backButtonService = ServiceLocator::Get<Services::BackButtonService>();
    ScopedExecutionService = ServiceLocator::Get<Services::IScopedExecutionService>();
}

Engine::CanvasGroup* View::AlphaGroup() {
    if (!alphaGroup) {
        auto* group = GetGameObject().GetComponent<Engine::CanvasGroup>();
        if (!group) group = GetGameObject().AddComponent<Engine::CanvasGroup>();
        alphaGroup = group;
    }
    return alphaGroup.Get();
}

Engine::Canvas* View::Canvas() {
    return GetGameObject().GetComponentInParent<Engine::Canvas>();
}

Engine::GraphicRaycaster* View::Raycaster() {
    return GetGameObject().GetComponent<Engine::GraphicRaycaster>();
}

Engine::RectTransform* View::LayoutRect() {
    return GetGameObject().GetTransformAs<Engine::RectTransform>();
}

void View::SetInputEnabled(bool value) {
    inputEnabled = value;
    // A group that lets touches through locks everything under the view.
    AlphaGroup()->SetBlocksRaycasts(value);
    if (auto* raycaster = Raycaster()) raycaster->SetEnabled(value);
}

void View::Activate() {
    // A view revealed again is activated again; returning here keeps it from being added as a
    // listener twice.
    if (initialized) return;
    initialized = true;
    if (!backButtonService) backButtonService = ServiceLocator::Get<Services::BackButtonService>();
    if (backButtonService) {
        backButtonService->AddListener(this);
        listening = true;
    }
}

void View::OnDismissRequested(std::function<void()> onDismiss) {
    if (onDismiss) dismissHandlers.push_back(std::move(onDismiss));
}

// Handlers run in the order they were added. A view stack adds its own before the caller's, so the
// view is already popped when the caller's callback runs.
void View::Dismiss() {
    // The stack's handler cleans the list up while it runs: call a copy.
    auto handlers = dismissHandlers;
    for (auto& handler : handlers) handler();
    LifetimeTaskSource.TrySetResult(true);
    CancelInstanceScope();
}

void View::Cleanup() {
    dismissHandlers.clear();
    // A view that was never activated, such as one inserted under the top, has nothing to remove.
    if (listening && backButtonService) backButtonService->RemoveListener(this);
    listening = false;
}

void View::CancelInstanceScope() {
    auto scopes = ScopedExecutionService ? ScopedExecutionService
                                         : ServiceLocator::Get<Services::IScopedExecutionService>();
    if (scopes) scopes->CancelScope(Services::TaskScope::Instance, GetInstanceID());
}

void View::TrackTransition(Sequencing::FutureRef<> transition, Sequencing::FutureRef<> sequence) {
    if (!transition) return;
    std::erase_if(transitions, [](const RunningTransition& t) { return !t.transition; });
    for (auto& t : transitions) {
        if (t.transition == transition) {
            // A leave tween is first recorded alone by PerformTransition, then again by
            // DismissCurrent with its sequence; the one entry gains the sequence instead of a
            // second being added.
            if (sequence) t.sequence = sequence;
            return;
        }
    }
    transitions.push_back({transition, sequence});
}

void View::EndTransitions() {
    // Taken out first, so the loop does not walk a list that a cancellation could change.
    auto running = std::move(transitions);
    transitions.clear();
    for (auto& t : running) {
        Sequencing::Future* transition = t.transition.Get();
        if (!transition || transition->IsComplete()) continue;
        if (Sequencing::Future* sequence = t.sequence.Get()) {
            // Cancelling the sequence also drops its later steps, such as revealing the view
            // beneath.
            sequence->Cancel(false, false);
        } else {
            transition->Cancel(false, false);
        }
    }
}

// Does not run the dismissal handlers, so the caller must take the view off its stack, as Clear
// does.
void View::Destroy(bool wasDismissed) {
    EndTransitions();
    CancelInstanceScope();
    Cleanup();
    LifetimeTaskSource.TrySetResult(wasDismissed);
    if (IsAlive() && GetGameObject().IsAlive() && !GetGameObject().IsPendingDestroy()) {
        GetGameObject().SetActive(false);
        Engine::GameObject::Destroy(&GetGameObject());
    }
}

void View::OnDestroy() {
    EndTransitions();
    Cleanup();
    LifetimeTaskSource.TrySetResult(false);
}

}  // namespace Quorvel::Common::Views
