#pragma once
// ScreenManager: the stack of full screens. Besides the stack it keeps the
// shell's bars in step with the screen on top, routes bottom-bar taps to
// screens, dismisses groups of screens, owns the loading screen and empties
// itself when a match is entered or the app unloads.
//
// Differences from the base stack: a new screen covers the old one without a
// backward transition (the old one loses input and is deactivated when the
// new one's transition ends), a revealed screen comes back at once, and
// Clear also destroys the loading screen.
//
// Screens that the stack removes by itself (a tab change, a group
// dismissal) complete their LifetimeTask with true when they leave, so the
// routines that opened them by key go on and give their templates back.

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "src/Shared/Services/BottomBarService.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Views/ComponentRef.h"
#include "src/Shared/Views/ScreenView.h"
#include "src/Shared/Views/Screens/LoadingScreen.h"
#include "src/Shared/Views/ViewManager.h"

namespace Quorvel::Common::Views {

// What the screen stack asks of the suggested-action bar.
class ISuggestedActionBar {
public:
    virtual ~ISuggestedActionBar() = default;
    virtual void OnScreenChanged(const std::string& screenName) = 0;
    // No screen is shown any more (a match entered, the app unloading): the
    // bar goes and stays away, also when a reload still running ends.
    virtual void OnScreensCleared() = 0;
};

// What the screen stack asks of the bottom bar.
class IBottomBar {
public:
    virtual ~IBottomBar() = default;
    virtual void UpdateActionItems() = 0;
    // The bar's taps on or off at once, its look unchanged.
    virtual void SetBarInputEnabled(bool value) = 0;
    // The screen named `screenName` came to the top: the highlighted tab
    // takes taps again while a screen other than its own is on top.
    virtual void OnTopScreenChanged(const std::string& screenName) = 0;
};

class ScreenManager : public ViewManager<ScreenView<>> {
public:
    using Base = ViewManager<ScreenView<>>;
    static constexpr const char* GAME_SUMMARY_SCREEN = "GameSummaryScreen";

    // The insertion of a bottom-bar key's tab screen, made once the state
    // passed with the tap has been checked.
    using BottomBarInsertion = std::function<void(ScreenManager&)>;
    // Checks the state for a bottom-bar key and returns its insertion; throws
    // for a state of the wrong type, before anything on the stack changes.
    using BottomBarRoute =
        std::function<BottomBarInsertion(const std::string& screenKey, const std::any& state)>;

    // Set when a match is entered or the app unloads (the shell's watchdog
    // stands down on it); the shell supplies it.
    static inline std::function<void()> MarkShellWillUnload;

    Engine::Event<bool> OnLoadingScreenVisibilityChanged;
    Engine::Ref<LoadingScreen> LoadingScreenTemplate;
    ComponentRef<ISuggestedActionBar> suggestedActionBar;
    Engine::Ref<Engine::GameObject> topBar;
    ComponentRef<IBottomBar> bottomBar;

    ScreenView<>* ActiveScreen() const { return Top(); }
    // Whether `screen` may switch the bottom bar's input with its own: a
    // screen covered by another on the stack may not (the bar belongs to
    // the screen on top, which shows it); one on top, or not on the stack
    // (leaving it), may.
    bool HoldsBottomBar(const View& screen) const;
    LoadingScreen* CurrentLoadingScreen() const;

    // How a bottom-bar key is opened; keys without a route open a plain
    // ScreenView<> without state.
    static void SetBottomBarRoute(const std::string& screenKey, BottomBarRoute route);
    template <typename TScreen, typename TState>
    static void SetBottomBarScreen(const std::string& screenKey,
                                   std::optional<TState> whenAbsent = std::nullopt) {
        SetBottomBarRoute(screenKey,
                          [whenAbsent](const std::string& key, const std::any& state) -> BottomBarInsertion {
                              std::optional<TState> value = whenAbsent;
                              if (state.has_value())
                                  value = std::any_cast<TState>(state);  // a wrong type throws here
                              return [key, value](ScreenManager& manager) {
                                  if (value) {
                                      Engine::Spawn(manager.InsertViewAsync<TScreen, TState>(key, *value));
                                  } else {
                                      Engine::Spawn(manager.InsertViewAsync<TScreen>(key));
                                  }
                              };
                          });
    }
    static void ClearBottomBarRoutes();

    ScreenView<>* Show(ScreenView<>* viewTemplate, std::optional<float> transitionTime = std::nullopt,
                       std::optional<ViewTransition> transitionEffect = std::nullopt,
                       Callback onDismissed = {}, Callback onShow = {}) override;
    using Base::Show;
    ScreenView<>* InsertView(ScreenView<>* viewTemplate, std::optional<float> transitionTime = std::nullopt,
                             std::optional<ViewTransition> transitionEffect = std::nullopt,
                             Callback onDismissed = {}) override;
    void OnViewDisplayed(ScreenView<>& view) override;
    void OnViewTakesInput(ScreenView<>& view) override;
    Sequencing::FutureRef<> RevealView(ScreenView<>& view) override;
    void Clear() override;

    void DismissActiveScreen();
    void OnBottomBarClick(const std::string& screenKey, const std::any& stateData);
    void DismissCurrentGroup();

    LoadingScreen* ShowLoading(const std::string& text, Callback onShow = {});
    // The loading screen's lifetime (already complete); a completed one when
    // there is no loading screen.
    Engine::TaskCompletionSource<bool> HideLoading();
    void ChangeLoadingText(const std::string& text);

    [[nodiscard]] Engine::Subscription AddScreenLockCallback(std::function<void(bool)> callback) {
        return OnScreenLockChanged.Add(std::move(callback));
    }
    void RemoveScreenLockCallback(Engine::Subscription& subscription) { subscription.Reset(); }

    void SetTopBarActive(bool isActive);
    void SetBottomBarActive(bool isActive);
    void SetSuggestedActionBarActive(bool isActive);

    void OnGameEntered(const Services::Events::GameEntered& event);
    void OnApplicationUnload(const Services::Events::ApplicationUnload& event);

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();
    void WillUnload();

    Engine::Ref<LoadingScreen> loadingScreen;
    bool subscribed = false;
    Engine::Subscription bottomBarClick;
    std::shared_ptr<Services::IEventDispatchService> subscribedBus;
};

}  // namespace Quorvel::Common::Views
