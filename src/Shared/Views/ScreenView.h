#pragma once
// ScreenView<>: the base of full screens, which live on the screen stack
// (ScreenManager). It adds the screen's navigation bar (back arrow and
// title), dismissal by the back key when AllowBackButtonDismissal is set,
// the Screen cancellation scope (cancelled when the screen is dismissed,
// unless EnableCancelScreenScope is cleared) and the dismissal of a whole
// group of stacked screens (DismissGroup).
//
// ScreenView<T>: a screen with a typed state record, filled through IView<T>
// by the stacks' show and insert operations.

#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "src/Shared/Components/Navigation/INavigationBar.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Views/ComponentRef.h"
#include "src/Shared/Views/IView.h"
#include "src/Shared/Views/View.h"

namespace Quorvel::Common::Views {

template <typename T = void>
class ScreenView;

template <>
class ScreenView<void> : public View {
public:
    bool AllowBackButtonDismissal = false;
    std::string Group;
    bool EnableCancelScreenScope = true;

    void SetNavigationBar(Engine::Component* bar) { navigationBar = bar; }
    INavigationBar* NavigationBar() const { return navigationBar.Get(); }
    void ClearNavigationBar() { navigationBar.Reset(); }

    void OnStart() override;
    virtual void OnTeardown();
    virtual void TryDismiss() { Dismiss(); }
    void Dismiss() override;
    void Cleanup() override;
    bool HandleBackButton() override;

    // Subscribes `onDismissGroup` once per owner: a later call by the same
    // owner replaces the earlier subscription.
    void OnDismissGroupRequested(const void* owner, std::function<void()> onDismissGroup);
    void DismissGroup();
    void SetTitleText(const std::string& title);

protected:
    void OnDestroy() override {
        View::OnDestroy();
        OnTeardown();
    }

private:
    ComponentRef<INavigationBar> navigationBar;
    Engine::Subscription leadingPressed;
    std::map<const void*, std::function<void()>> dismissGroupHandlers;
};

template <typename T>
class ScreenView : public ScreenView<void>, public IView<T> {
public:
    T State{};
    // Seconds of real time since start-up when the state was last set.
    float StateUpdatedTime = 0;

    void SetState(T newState) override {
        State = std::move(newState);
        StateUpdatedTime = static_cast<float>(Engine::Time::RealtimeSinceStartup());
    }
};

}  // namespace Quorvel::Common::Views
