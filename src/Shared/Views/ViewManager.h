#pragma once
// ViewManager<T>: a stack of views of type T (View or a subclass) under one
// container object. Two exist: the screen stack (ScreenManager, T =
// ScreenView<>) and the dialog stack (DialogManager, T = View).
//
// Index:
//   by template in hand   Show, Show<TViewType, TState>, InsertView
//   by key                ShowAsync, Show (fire and forget), InsertViewAsync,
//                         GetAndShow
//   stack steps           PresentView, HideView, RevealView, DismissCurrent,
//                         DisableIfEmpty, Clear, PerformTransition
//
// Model. Show instantiates a copy of a template under the container, hides
// the current top (its transition backwards, then deactivated), pushes the
// new view and plays its enter transition; at the end of that transition the
// view, when still on top, gets input and is activated. A dismissal pops the
// view, plays its transition backwards, destroys it, then reveals the view
// beneath with its enter transition and gives it input again. Input is off
// during every transition and on otherwise.
//
// Screen lock: OnScreenLockChanged(true) when an enter transition ends while
// the stack holds exactly one view; (false) when the stack is still empty
// after the last dismissal's transition. Clear raises neither.
//
// By key: the template is taken from the asset service with one counted
// reference, held while the view lives and for its TransitionDuration after
// its lifetime ends, then released.
//
// Traps: a view's dismissal removes that view, even when it is not the top
// (a covered view is then destroyed without a transition). Transitions run on
// the task engine in the update segment, so nothing moves until a frame runs.

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/IAssetService.h"
#include "src/Shared/Services/IScopedExecutionService.h"
#include "src/Shared/Utils/InvalidOperationException.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Utils/TypeName.h"
#include "src/Shared/Views/IView.h"
#include "src/Shared/Views/IViewManager.h"
#include "src/Shared/Views/InvalidCastException.h"
#include "src/Shared/Views/View.h"

namespace Quorvel::Common::Views {

template <typename T>
class ViewManager : public Engine::Component, public IViewManager {
    static_assert(std::is_base_of_v<View, T>, "a view stack holds views");

public:
    using Tween = Sequencing::TweenTask<void>;
    // A checked reference to a transition tween (see Sequencing::FutureRef).
    using TweenRef = Sequencing::FutureRef<Tween>;
    using Callback = std::function<void()>;

    Utils::Logger Logger{std::string("ViewManager")};
    Utils::EaseType TransitionEase = Utils::EaseType::QuadEaseInOut;
    // Where views are instantiated; the manager's own object when unset.
    Engine::Ref<Engine::GameObject> container;

    // (locked)
    Engine::Event<bool> OnScreenLockChanged;
    Engine::Event<> OnAllViewsDismissed;

    // ---- the stack (the top is the current view)
    int Count() const { return static_cast<int>(views.size()); }
    bool Empty() const { return views.empty(); }
    T* Top() const { return views.empty() ? nullptr : views.back().Get(); }
    // The view `depth` places below the top (0 is the top).
    T* ViewAt(int depth) const {
        if (depth < 0 || depth >= Count()) return nullptr;
        return views[views.size() - 1 - static_cast<std::size_t>(depth)].Get();
    }

    std::shared_ptr<Services::IAssetService> AssetService() {
        if (!assetService) assetService = Services::ServiceLocator::Get<Services::IAssetService>();
        return assetService;
    }

    // ---- by template in hand
    virtual T* Show(T* viewTemplate, std::optional<float> transitionTime = std::nullopt,
                    std::optional<ViewTransition> transitionEffect = std::nullopt, Callback onDismissed = {},
                    Callback onShow = {}) {
        T* view = Instantiate(viewTemplate, transitionTime, transitionEffect);
        if (T* top = Top()) HideView(*top);
        TweenRef presented = PresentView(*view, std::move(onDismissed));
        if (onShow) presented->Then(std::move(onShow));
        return view;
    }

    template <typename TViewType>
    requires(!std::is_same_v<TViewType, T>) TViewType* Show(
        TViewType* viewTemplate, std::optional<float> transitionTime = std::nullopt,
        std::optional<ViewTransition> transitionEffect = std::nullopt, Callback onDismissed = {},
        Callback onShow = {}) {
        return Cast<TViewType>(Show(static_cast<T*>(viewTemplate), transitionTime, transitionEffect,
                                    std::move(onDismissed), std::move(onShow)));
    }

    // Shows, then sets the state (before the view first becomes active).
    // (Named apart from Show: a state next to the optional arguments would
    // make calls ambiguous.)
    template <typename TViewType, typename TState>
    TViewType* ShowWithState(TViewType* viewTemplate, TState state,
                             std::optional<float> transitionTime = std::nullopt,
                             std::optional<ViewTransition> transitionEffect = std::nullopt,
                             Callback onDismissed = {}, Callback onShow = {}) {
        static_assert(std::is_base_of_v<IView<TState>, TViewType>, "the view does not take this state");
        auto* view = Cast<TViewType>(Show(static_cast<T*>(viewTemplate), transitionTime, transitionEffect,
                                          std::move(onDismissed), std::move(onShow)));
        static_cast<IView<TState>*>(view)->SetState(std::move(state));
        return view;
    }

    // Puts a copy directly below the top view, without a transition; on an
    // empty stack this is Show without onShow.
    virtual T* InsertView(T* viewTemplate, std::optional<float> transitionTime = std::nullopt,
                          std::optional<ViewTransition> transitionEffect = std::nullopt,
                          Callback onDismissed = {}) {
        if (views.empty())
            return Show(viewTemplate, transitionTime, transitionEffect, std::move(onDismissed));
        T* view = Instantiate(viewTemplate, transitionTime, transitionEffect);
        auto& go = view->GetGameObject();
        if (auto* parent = go.Parent()) go.SetSiblingIndex(parent->ChildCount() - 2);
        WireDismissal(*view, std::move(onDismissed));
        Engine::Ref<T> top = views.back();
        views.pop_back();
        views.push_back(view);
        views.push_back(top);
        return view;
    }

    // ---- by key
    template <typename TViewType = T>
    Engine::Task<void> ShowAsync(std::string templateKey, Callback onDismissed = {}, Callback onShow = {}) {
        return ShowByKey<TViewType>(
            std::move(templateKey), [](TViewType&) {}, std::move(onDismissed), std::move(onShow));
    }
    template <typename TViewType, typename TState>
    Engine::Task<void> ShowAsync(std::string templateKey, TState state, Callback onDismissed = {},
                                 Callback onShow = {}) {
        static_assert(std::is_base_of_v<IView<TState>, TViewType>, "the view does not take this state");
        return ShowByKey<TViewType>(
            std::move(templateKey),
            [state = std::move(state)](TViewType& view) mutable {
                static_cast<IView<TState>&>(view).SetState(std::move(state));
            },
            std::move(onDismissed), std::move(onShow));
    }
    // Starts ShowAsync and does not wait for it.
    template <typename TViewType = T>
    void Show(const std::string& templateKey, Callback onDismissed = {}, Callback onShow = {},
              std::source_location where = std::source_location::current()) {
        Engine::Spawn(ShowAsync<TViewType>(templateKey, std::move(onDismissed), std::move(onShow)), where);
    }
    template <typename TViewType, typename TState>
    void ShowWithState(const std::string& templateKey, TState state, Callback onDismissed = {},
                       Callback onShow = {}, std::source_location where = std::source_location::current()) {
        Engine::Spawn(ShowAsync<TViewType, TState>(templateKey, std::move(state), std::move(onDismissed),
                                                   std::move(onShow)),
                      where);
    }

    template <typename TViewType = T>
    Engine::Task<void> InsertViewAsync(std::string templateKey,
                                       std::optional<float> transitionTime = std::nullopt,
                                       std::optional<ViewTransition> transitionEffect = std::nullopt,
                                       Callback onDismissed = {}) {
        return InsertByKey<TViewType>(
            std::move(templateKey), transitionTime, transitionEffect, [](TViewType&) {},
            std::move(onDismissed));
    }
    template <typename TViewType, typename TState>
    Engine::Task<void> InsertViewAsync(std::string templateKey, TState state,
                                       std::optional<float> transitionTime = std::nullopt,
                                       std::optional<ViewTransition> transitionEffect = std::nullopt,
                                       Callback onDismissed = {}) {
        static_assert(std::is_base_of_v<IView<TState>, TViewType>, "the view does not take this state");
        return InsertByKey<TViewType>(
            std::move(templateKey), transitionTime, transitionEffect,
            [state = std::move(state)](TViewType& view) mutable {
                static_cast<IView<TState>&>(view).SetState(std::move(state));
            },
            std::move(onDismissed));
    }

    // Shows with the template's own transition; the template stays loaded.
    template <typename TViewType, typename TState>
    TViewType* GetAndShow(const std::string& templateKey, TState state, Callback onDismissed = {},
                          Callback onShow = {}) {
        auto* viewTemplate = AssetService()->template GetTemplate<TViewType>(templateKey);
        return ShowWithState<TViewType, TState>(viewTemplate, std::move(state), std::nullopt, std::nullopt,
                                                std::move(onDismissed), std::move(onShow));
    }

    // ---- stack steps
    TweenRef PresentView(T& view, Callback onDismissed) {
        Logger.Info("Presenting {0}", Utils::FullTypeName(typeid(view)));
        view.SetInputEnabled(false);
        WireDismissal(view, std::move(onDismissed));
        if (!GetGameObject().ActiveInHierarchy()) GetGameObject().SetActive(true);
        views.push_back(&view);
        OnViewDisplayed(view);
        TweenRef tween = PerformTransition(view);
        Engine::Ref<ViewManager> self(this);
        Engine::Ref<T> presented(&view);
        tween->Then([self, presented] {
            if (self) self->EndOfEnterTransition(presented);
        });
        return tween;
    }

    virtual Sequencing::FutureRef<> HideView(T& view) {
        view.SetInputEnabled(false);
        TweenRef tween = PerformTransition(view);
        tween->Reverse(true, true);
        Engine::Ref<T> hidden(&view);
        tween->Then([hidden] {
            if (hidden) hidden->GetGameObject().SetActive(false);
        });
        return tween;
    }

    virtual void OnViewDisplayed(T& /*view*/) {}
    // The view on top is about to take input (its show transition, or the
    // reveal after the view above it left, has ended); it is called before
    // the view's own SetInputEnabled(true) and Activate, so a lock the view
    // sets there holds.
    virtual void OnViewTakesInput(T& /*view*/) {}

    virtual Sequencing::FutureRef<> RevealView(T& view) {
        view.GetGameObject().SetActive(true);
        view.SetInputEnabled(false);
        return PerformTransition(view);
    }

    // Pops the top view and plays it out, then reveals the view beneath.
    void DismissCurrent() {
        if (views.empty())
            throw Utils::InvalidOperationException("DismissCurrent called on an empty view stack");
        auto sequence = Sequencing::Tasks::Sequence();
        Engine::Ref<T> view = views.back();
        views.pop_back();
        T* leaving = view.Get();
        if (!leaving) {
            sequence->Cancel(false, false);
            return;
        }
        Logger.Info("Dismissing {0}", Utils::FullTypeName(typeid(*leaving)));
        leaving->SetInputEnabled(false);
        leaving->Cleanup();
        Sequencing::FutureRef<> hide = HideView(*leaving);
        // Destroyed before its leave transition ends (the stack cleared):
        // the whole dismissal ends with it.
        leaving->TrackTransition(hide, sequence);
        hide->Then([view] {
            if (view) Engine::GameObject::Destroy(&view->GetGameObject());
        });
        sequence->Append(hide);
        Engine::Ref<ViewManager> self(this);
        if (T* top = Top()) {
            Engine::Ref<T> revealed(top);
            OnViewDisplayed(*top);
            sequence->Append(RevealView(*top));
            sequence->Then([self, revealed] {
                if (!revealed) return;
                // Covered again meanwhile (a view shown during the reveal):
                // it stays without input until it is revealed once more.
                if (!self || self->Top() == revealed.Get()) {
                    if (self) self->OnViewTakesInput(*revealed);
                    revealed->SetInputEnabled(true);
                }
                revealed->Activate();
            });
        } else {
            sequence->Then([self] {
                if (self) self->DisableIfEmpty();
            });
            OnAllViewsDismissed.Invoke();
        }
    }

    void DisableIfEmpty() {
        if (!views.empty()) return;
        GetGameObject().SetActive(false);
        OnScreenLockChanged.Invoke(false);
    }

    // Destroys every view at once (top first), cancels the Screen scope and
    // deactivates the manager; raises no event.
    virtual void Clear() {
        auto all = std::move(views);
        views.clear();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (T* view = it->Get()) view->Destroy(false);
        }
        if (auto scopes = Services::ServiceLocator::Get<Services::IScopedExecutionService>()) {
            scopes->CancelScope(Services::TaskScope::Screen);
        }
        if (!tearingDown) GetGameObject().SetActive(false);
    }

    // The enter transition of a view, eased with TransitionEase.
    TweenRef PerformTransition(T& view) {
        const float duration = view.TransitionDuration;
        TweenRef tween;
        auto* rect = GetGameObject().template GetTransformAs<Engine::RectTransform>();
        const Engine::Vector2 size = rect ? rect->Size() : Engine::Vector2{};
        switch (view.TransitionEffect) {
            case ViewTransition::Fade: {
                Engine::CanvasGroup* group = view.AlphaGroup();
                group->SetAlpha(0);
                tween = Sequencing::Tasks::Tween<Engine::Ref<Engine::CanvasGroup>>(
                    group, duration, [](Engine::Ref<Engine::CanvasGroup>& g, float p) { g->SetAlpha(p); });
                break;
            }
            case ViewTransition::Scale: {
                Engine::Transform& transform = view.GetTransform();
                transform.SetLocalScale({0, 0, 0});
                tween = Sequencing::Tasks::Tween<Engine::Ref<Engine::Transform>>(
                    &transform, duration, [](Engine::Ref<Engine::Transform>& t, float p) {
                        t->SetLocalScale(Engine::Vector3::LerpUnclamped({0, 0, 0}, {1, 1, 0}, p));
                    });
                break;
            }
            case ViewTransition::FromTop:
                tween = DoTranslation(view, {0, size.y}, duration);
                break;
            case ViewTransition::FromBottom:
                tween = DoTranslation(view, {0, -size.y}, duration);
                break;
            case ViewTransition::FromRight:
                tween = DoTranslation(view, {size.x, 0}, duration);
                break;
            case ViewTransition::FromLeft:
                tween = DoTranslation(view, {-size.x, 0}, duration);
                break;
            default:
                tween = Sequencing::Tasks::EmptyTween();
                break;
        }
        tween->SetEase(TransitionEase);
        view.TrackTransition(tween);
        return tween;
    }

    TweenRef DoTranslation(T& view, Engine::Vector2 startingOffset, float transitionTime) {
        auto* viewRect = view.LayoutRect();
        if (!viewRect) return Sequencing::Tasks::EmptyTween();
        constexpr float EPSILON = 9.99999944E-11f;
        auto same = [](Engine::Vector2 a, Engine::Vector2 b) { return (a - b).SqrMagnitude() < EPSILON; };
        if (!same(viewRect->AnchorMin(), {0, 0}) && !same(viewRect->AnchorMax(), {1, 1})) {
            viewRect->SetPivot({0.5f, 0.5f});
            viewRect->SetAnchorMax({0.5f, 0.5f});
            viewRect->SetAnchorMin({0.5f, 0.5f});
        }
        const Engine::Vector2 start = viewRect->AnchoredPosition() + startingOffset;
        viewRect->SetAnchoredPosition(start);
        Engine::Ref<Engine::RectTransform> target(viewRect);
        return Sequencing::Tasks::Tween<Engine::Ref<Engine::RectTransform>>(
            target, transitionTime, [start](Engine::Ref<Engine::RectTransform>& r, float p) {
                r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(start, {0, 0}, p));
            });
    }

protected:
    void Awake() override { OnCreated(); }
    bool WantsUpdate() const override { return false; }

    // The creation step: the logger of the concrete type, the container, and
    // the manager inactive until it presents its first view.
    virtual void OnCreated() {
        Logger = Utils::Logger(typeid(*this));
        if (!container) container = &GetGameObject();
        GetGameObject().SetActive(false);
    }

    // A copy of the template under the container, named as the template,
    // with the given transition settings; an invalid-cast failure when the
    // copy is not a T.
    T* Instantiate(T* viewTemplate, std::optional<float> transitionTime,
                   std::optional<ViewTransition> transitionEffect) {
        if (!viewTemplate) throw std::invalid_argument("The object you want to instantiate is null.");
        const std::string name = viewTemplate->GetGameObject().Name();
        Engine::GameObject* parent = container ? container.Get() : &GetGameObject();
        Engine::GameObject* copy =
            Services::TemplateAsset::Instantiate(viewTemplate->GetGameObject(), parent);
        T* view = copy->GetComponent<T>();
        if (!view) {
            Engine::GameObject::DestroyImmediate(copy);
            throw InvalidCastException("The template '" + name + "' is not a " +
                                       Utils::FullTypeName(typeid(T)));
        }
        copy->SetName(name);
        if (transitionEffect) view->TransitionEffect = *transitionEffect;
        if (transitionTime) view->TransitionDuration = *transitionTime;
        return view;
    }

    // Removes `view` from the stack: the top leaves with its transition
    // (DismissCurrent); a covered view is cleaned up and destroyed at once.
    void DismissView(const Engine::Ref<T>& view) {
        if (!view) return;
        if (!views.empty() && views.back() == view) {
            DismissCurrent();
            return;
        }
        for (auto it = views.begin(); it != views.end(); ++it) {
            if (*it == view) {
                views.erase(it);
                Logger.Info("Dismissing {0}", Utils::FullTypeName(typeid(*view.Get())));
                view->SetInputEnabled(false);
                view->Cleanup();
                Engine::GameObject::Destroy(&view->GetGameObject());
                return;
            }
        }
    }

    std::vector<Engine::Ref<T>> views;
    // Set while the manager's object is torn down.
    bool tearingDown = false;

private:
    template <typename TViewType>
    static TViewType* Cast(T* view) {
        auto* typed = dynamic_cast<TViewType*>(view);
        if (!typed) throw InvalidCastException("The view is not a " + Utils::FullTypeName(typeid(TViewType)));
        return typed;
    }

    void WireDismissal(T& view, Callback onDismissed) {
        Engine::Ref<ViewManager> self(this);
        Engine::Ref<T> ref(&view);
        view.OnDismissRequested([self, ref] {
            if (self) self->DismissView(ref);
        });
        if (onDismissed) view.OnDismissRequested(std::move(onDismissed));
    }

    void EndOfEnterTransition(const Engine::Ref<T>& presented) {
        const int n = Count();
        if (n < 1) return;
        if (presented && views.back() == presented) {
            OnViewTakesInput(*presented);
            presented->SetInputEnabled(true);
            presented->Activate();
        }
        if (n == 1) OnScreenLockChanged.Invoke(true);
    }

    // Waits for the view's lifetime and its leave transition, then gives
    // the template's reference back. A template that cannot be shown is
    // given back at once.
    template <typename TViewType, typename TSetState>
    Engine::Task<void> ShowByKey(std::string templateKey, TSetState setState, Callback onDismissed,
                                 Callback onShow) {
        auto assets = AssetService();
        Engine::TaskCompletionSource<bool> lifetime;
        Engine::Ref<T> ref;
        float duration = 0;
        try {
            auto* viewTemplate = assets->template GetTemplate<TViewType>(templateKey);
            T* view = Show(static_cast<T*>(viewTemplate), std::nullopt, std::nullopt, std::move(onDismissed),
                           std::move(onShow));
            setState(*Cast<TViewType>(view));
            ref = view;
            duration = view->TransitionDuration;
            lifetime = view->LifetimeTask();
        } catch (...) {
            assets->UnloadTemplate(templateKey);
            throw;
        }
        co_await lifetime;
        if (ref) duration = ref->TransitionDuration;
        co_await Engine::DelaySeconds(duration);
        assets->UnloadTemplate(templateKey);
    }

    template <typename TViewType, typename TSetState>
    Engine::Task<void> InsertByKey(std::string templateKey, std::optional<float> transitionTime,
                                   std::optional<ViewTransition> transitionEffect, TSetState setState,
                                   Callback onDismissed) {
        auto assets = AssetService();
        Engine::TaskCompletionSource<bool> lifetime;
        Engine::Ref<T> ref;
        float duration = 0;
        try {
            auto* viewTemplate = assets->template GetTemplate<TViewType>(templateKey);
            T* view = InsertView(static_cast<T*>(viewTemplate), transitionTime, transitionEffect,
                                 std::move(onDismissed));
            setState(*Cast<TViewType>(view));
            ref = view;
            duration = view->TransitionDuration;
            lifetime = view->LifetimeTask();
        } catch (...) {
            assets->UnloadTemplate(templateKey);
            throw;
        }
        co_await lifetime;
        if (ref) duration = ref->TransitionDuration;
        co_await Engine::DelaySeconds(duration);
        assets->UnloadTemplate(templateKey);
    }

    std::shared_ptr<Services::IAssetService> assetService;
};

}  // namespace Quorvel::Common::Views
