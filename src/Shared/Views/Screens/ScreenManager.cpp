#include "src/Shared/Views/Screens/ScreenManager.h"

#include "engine/scene/Templates.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/EventHandler.h"

namespace Quorvel::Common::Views {

using Services::ServiceLocator;

namespace {
std::map<std::string, ScreenManager::BottomBarRoute>& Routes() {
    static std::map<std::string, ScreenManager::BottomBarRoute> routes;
    return routes;
}
}  // namespace

void ScreenManager::SetBottomBarRoute(const std::string& screenKey, BottomBarRoute route) {
    if (route) {
        Routes()[screenKey] = std::move(route);
    } else {
        Routes().erase(screenKey);
    }
}

void ScreenManager::ClearBottomBarRoutes() {
    Routes().clear();
}

LoadingScreen* ScreenManager::CurrentLoadingScreen() const {
    auto* screen = loadingScreen.Get();
    return screen && !screen->GetGameObject().IsPendingDestroy() ? screen : nullptr;
}

ScreenView<>* ScreenManager::Show(ScreenView<>* viewTemplate, std::optional<float> transitionTime,
                                  std::optional<ViewTransition> transitionEffect, Callback onDismissed,
                                  Callback onShow) {
    ScreenView<>* screen = Instantiate(viewTemplate, transitionTime, transitionEffect);
    Engine::Ref<ScreenManager> self(this);
    screen->OnDismissGroupRequested(this, [self] {
        if (self) self->DismissCurrentGroup();
    });
    Engine::Ref<ScreenView<>> previous;
    if (ScreenView<>* top = Top()) {
        top->SetInputEnabled(false);
        previous = top;
    }
    TweenRef presented = PresentView(*screen, std::move(onDismissed));
    if (onShow) presented->Then(std::move(onShow));
    presented->Then([self, previous] {
        // Still covered (the new screen may have left already): put it away.
        if (previous && (!self || self->Top() != previous.Get())) previous->GetGameObject().SetActive(false);
    });
    return screen;
}

ScreenView<>* ScreenManager::InsertView(ScreenView<>* viewTemplate, std::optional<float> transitionTime,
                                        std::optional<ViewTransition> transitionEffect,
                                        Callback onDismissed) {
    const bool covers = Count() >= 2;
    ScreenView<>* screen =
        Base::InsertView(viewTemplate, transitionTime, transitionEffect, std::move(onDismissed));
    // The screen it now covers is put away, as Show puts away the one it
    // covers: a covered screen that kept its input (turned on again by the
    // end of its own load, say) would take the touches that pass through a
    // locked screen above it. Its reveal brings it back.
    if (ScreenView<>* covered = covers ? ViewAt(2) : nullptr; covered && covered != screen) {
        covered->SetInputEnabled(false);
        covered->GetGameObject().SetActive(false);
    }
    Engine::Ref<ScreenManager> self(this);
    screen->OnDismissGroupRequested(this, [self] {
        if (self) self->DismissCurrentGroup();
    });
    return screen;
}

void ScreenManager::OnViewDisplayed(ScreenView<>& view) {
    if (auto* bar = suggestedActionBar.Get()) bar->OnScreenChanged(view.GetGameObject().Name());
    if (auto* bar = topBar.Get()) bar->SetActive(view.ShowTopBar);
    if (auto* bar = bottomBar.Get()) {
        if (auto* component = bottomBar.Component()) component->GetGameObject().SetActive(view.ShowBottomBar);
        bar->OnTopScreenChanged(view.GetGameObject().Name());
        bar->UpdateActionItems();
    }
    if (auto* navigation = view.NavigationBar()) navigation->Init(view.ShowTopBar);
}

bool ScreenManager::HoldsBottomBar(const View& screen) const {
    for (std::size_t i = 0; i + 1 < views.size(); ++i)
        if (views[i].Get() == &screen) return false;
    return true;
}

void ScreenManager::OnViewTakesInput(ScreenView<>& view) {
    // A screen that shows the bar has its input, whatever a screen it
    // covered left it at (a covered screen switches it off as it goes under).
    if (!view.ShowBottomBar) return;
    if (auto* bar = bottomBar.Get()) bar->SetBarInputEnabled(true);
}

Sequencing::FutureRef<> ScreenManager::RevealView(ScreenView<>& view) {
    view.GetGameObject().SetActive(true);
    view.SetInputEnabled(false);
    return Sequencing::Tasks::Immediate();
}

void ScreenManager::Clear() {
    Base::Clear();
    // The bars (the suggested-action bar among them) stand beside the
    // screens, not under the manager: with no screen left (a match entered
    // from a screen that shows them, or the app unloading) they go too, and the next screen shown brings back
    // those it asks for.
    SetTopBarActive(false);
    SetBottomBarActive(false);
    if (auto* bar = suggestedActionBar.Get()) bar->OnScreensCleared();
    SetSuggestedActionBarActive(false);
    // Its fade may still run (a loading screen hidden just before): ended
    // first, so no tween is left on a destroyed screen.
    if (auto* screen = loadingScreen.Get()) {
        screen->EndTransitions();
        Engine::GameObject::Destroy(&screen->GetGameObject());
    }
    loadingScreen.Reset();
}

void ScreenManager::DismissActiveScreen() {
    if (auto scopes = ServiceLocator::Get<Services::IScopedExecutionService>()) {
        scopes->CancelScope(Services::TaskScope::Screen);
    }
    ScreenView<>* active = ActiveScreen();
    if (!active || active->GetGameObject().Name() == GAME_SUMMARY_SCREEN) return;
    Engine::Ref<ScreenView<>> leaving(active);
    DismissCurrent();
    if (leaving) leaving->CompleteLifetime(true);
}

void ScreenManager::OnBottomBarClick(const std::string& screenKey, const std::any& stateData) {
    // A key without a screen, and a state of the wrong type, are found
    // before the active screen leaves, so the stack stays as it was.
    if (!Engine::Templates::Has(screenKey)) {
        Logger.Warn("No screen is registered under '" + screenKey + "': the current screen stays");
        return;
    }
    BottomBarInsertion insert;
    if (auto route = Routes().find(screenKey); route != Routes().end()) {
        insert = route->second(screenKey, stateData);
    } else {
        insert = [screenKey](ScreenManager& manager) {
            Engine::Spawn(manager.InsertViewAsync<ScreenView<>>(screenKey));
        };
    }
    DismissActiveScreen();
    // A tab leads to its own screen: the screens a tapped-away screen was
    // opened over go too (the events list under a tournament, when Home is
    // tapped there), and the tab's screen, when it is the one revealed,
    // stays without a second copy. The game summary stays on top and the
    // tab's screen goes in below it.
    if (ScreenView<>* top = Top(); top && top->GetGameObject().Name() != GAME_SUMMARY_SCREEN) {
        if (top->GetGameObject().Name() == screenKey && !stateData.has_value()) return;
        while (!views.empty()) {
            Engine::Ref<ScreenView<>> below = views.back();
            views.pop_back();
            if (below) below->Destroy(true);
        }
    }
    if (insert) insert(*this);
    if (stateData.has_value()) Logger.Info("Shell loaded Bottom Bar Screen '" + screenKey + "' with data");
}

void ScreenManager::DismissCurrentGroup() {
    if (views.empty()) return;
    Engine::Ref<ScreenView<>> first = views.back();
    views.pop_back();
    const std::string group = first ? first->Group : std::string();
    while (!views.empty()) {
        ScreenView<>* next = views.back().Get();
        if (next && next->Group != group) break;
        views.pop_back();
        if (next) next->Destroy(true);
    }
    if (auto scopes = ServiceLocator::Get<Services::IScopedExecutionService>()) {
        scopes->CancelScope(Services::TaskScope::Screen);
    }
    if (!first) return;
    views.push_back(first);
    DismissCurrent();
    if (first) first->CompleteLifetime(true);
}

LoadingScreen* ScreenManager::ShowLoading(const std::string& text, Callback onShow) {
    LoadingScreen* screen = CurrentLoadingScreen();
    if (screen) {
        if (onShow) onShow();
        OnViewDisplayed(*screen);
    } else {
        screen = dynamic_cast<LoadingScreen*>(Show(static_cast<ScreenView<>*>(LoadingScreenTemplate.Get()),
                                                   std::nullopt, std::nullopt, {}, std::move(onShow)));
        loadingScreen = screen;
    }
    if (screen) screen->ChangeText(text);
    OnLoadingScreenVisibilityChanged.Invoke(true);
    return screen;
}

Engine::TaskCompletionSource<bool> ScreenManager::HideLoading() {
    LoadingScreen* screen = CurrentLoadingScreen();
    if (!screen) {
        Engine::TaskCompletionSource<bool> done;
        done.SetResult(true);
        return done;
    }
    OnLoadingScreenVisibilityChanged.Invoke(false);
    Engine::Spawn(screen->DismissLoading());
    return screen->LifetimeTask();
}

void ScreenManager::ChangeLoadingText(const std::string& text) {
    if (LoadingScreen* screen = CurrentLoadingScreen()) screen->ChangeText(text);
}

void ScreenManager::SetTopBarActive(bool isActive) {
    if (auto* bar = topBar.Get()) bar->SetActive(isActive);
}

void ScreenManager::SetBottomBarActive(bool isActive) {
    if (auto* component = bottomBar.Component()) component->GetGameObject().SetActive(isActive);
}

void ScreenManager::SetSuggestedActionBarActive(bool isActive) {
    if (auto* component = suggestedActionBar.Component()) component->GetGameObject().SetActive(isActive);
}

void ScreenManager::WillUnload() {
    if (MarkShellWillUnload) MarkShellWillUnload();
    Clear();
}

void ScreenManager::OnGameEntered(const Services::Events::GameEntered&) {
    WillUnload();
}

void ScreenManager::OnApplicationUnload(const Services::Events::ApplicationUnload&) {
    WillUnload();
}

void ScreenManager::OnEnable() {
    Base::OnEnable();
    if (!subscribed) Subscribe();
}

void ScreenManager::Subscribe() {
    subscribed = true;
    Engine::Ref<ScreenManager> self(this);
    if (auto bottomBarService = ServiceLocator::Get<Services::BottomBarService>()) {
        bottomBarClick =
            bottomBarService->OnBottomBarClick.Add([self](const std::string& key, const std::any& state) {
                if (self) self->OnBottomBarClick(key, state);
            });
    }
    subscribedBus = ServiceLocator::Get<Services::IEventDispatchService>();
    if (subscribedBus) {
        subscribedBus->AddListener(
            Services::EventHandler<Services::Events::GameEntered>::Of(*this, &ScreenManager::OnGameEntered));
        subscribedBus->AddListener(Services::EventHandler<Services::Events::ApplicationUnload>::Of(
            *this, &ScreenManager::OnApplicationUnload));
    }
}

void ScreenManager::Unsubscribe() {
    bottomBarClick.Reset();
    if (subscribedBus) {
        subscribedBus->RemoveListener(
            Services::EventHandler<Services::Events::GameEntered>::Of(*this, &ScreenManager::OnGameEntered));
        subscribedBus->RemoveListener(Services::EventHandler<Services::Events::ApplicationUnload>::Of(
            *this, &ScreenManager::OnApplicationUnload));
        subscribedBus.reset();
    }
}

void ScreenManager::OnDestroy() {
    tearingDown = true;
    Unsubscribe();
    Clear();
    Base::OnDestroy();
}

}  // namespace Quorvel::Common::Views
