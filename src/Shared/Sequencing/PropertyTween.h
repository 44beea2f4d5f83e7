#pragma once
// PropertyTween<TOwner, TValue>: animates one property of one object from the
// value it has when the tween begins to a target value. The tween knows
// nothing of the property: a getter reads it from the owner, an update
// function writes it from the record (TweenProps) and the eased progress.
//
// The starting value is captured once per use, at the first of the tween
// beginning or being reversed; loops and later reversals do not read it
// again, only ChangeTargetValue with snapStartingValue does.
//
// Hold an Engine::Object owner as Engine::Ref<T>: once the object is
// destroyed the tween stops instead of writing into it.

#include <functional>
#include <type_traits>

#include "src/Shared/Sequencing/ITweenProps.h"
#include "src/Shared/Sequencing/TweenProps.h"
#include "src/Shared/Sequencing/TweenTask.h"

namespace Quorvel::Common::Sequencing {

template <typename TOwner, typename TValue>
class PropertyTween final : public TweenTask<TweenProps<TOwner, TValue>> {
    using Base = TweenTask<TweenProps<TOwner, TValue>>;
    // What a pass reads: the tween's state and its record (owner, starting
    // and target values), side by side in a dense store of its own class,
    // each on whole cache lines of its own (two for a transform tween).
    struct alignas(64) Hot {
        detail::TweenState state;
        TweenProps<TOwner, TValue> props;
        PropertyTween* task = nullptr;  // the tween whose record this is
    };
    using Store = detail::DenseStore<Hot>;

public:
    using Getter = Engine::InlineFunction<TValue(TOwner&)>;
    using Update = Engine::InlineFunction<void(ITweenProps<TOwner, TValue>& props, float easedProgress)>;

    PropertyTween() : PropertyTween(Store::Instance().Acquire()) {}
    ~PropertyTween() override { Store::Instance().Release(hot_); }

    using UpdateFunction = void (*)(ITweenProps<TOwner, TValue>& props, float easedProgress);

    // `onUpdate` is any callable taking (ITweenProps<TOwner, TValue>&, float).
    template <typename TUpdate>
    void Init(TOwner owner, TValue targetValue, float duration, Getter getter, TUpdate&& onUpdate) {
        startingValueGetter = std::move(getter);
        startingValueSet = false;
        pass = nullptr;
        if constexpr (std::is_convertible_v<TUpdate, UpdateFunction>) {
            // A plain function (the updaters of TweenMethods) is called directly.
            updateFunction = onUpdate;
            Base::Init(TweenProps<TOwner, TValue>(std::move(owner), TValue{}, std::move(targetValue)),
                       duration);
        } else {
            updateFunction = nullptr;
            Base::Init(TweenProps<TOwner, TValue>(std::move(owner), TValue{}, std::move(targetValue)),
                       duration, typename Base::UpdateCallback(std::forward<TUpdate>(onUpdate)));
        }
    }

    // Init with an updater known at compile time (the factories of Tasks):
    // each pass then runs one function with the updater inlined into it.
    template <UpdateFunction TUpdate>
    void InitWith(TOwner owner, TValue targetValue, float duration, Getter getter) {
        Init(std::move(owner), std::move(targetValue), duration, std::move(getter), TUpdate);
        pass = &PassWith<TUpdate>;
        TaskRunner::SetFastStep(this->routineHandle, &TaskRunner::Batch<&BatchStep<TUpdate>, &TaskOf>, hot_);
    }

    // The tween's routine with its own tick called directly. With an updater
    // known at compile time every pass from the first is PassWith.
    bool Runner(std::uint32_t step) override {
        if (pass && step == 1) {
            if (!this->BeginStep() || this->isComplete) return false;
            return pass(*this, *hot_);
        }
        if (step < 2) return Future::Runner(step);
        if (pass) return pass(*this, *hot_);
        return this->PassStep([this] { this->TweenPass(hot_->state, [this] { PropertyTween::Tick(); }); },
                              [this] { return hot_->state.limit; });
    }

    void Tick() override {
        if (!updateFunction) {
            Base::Tick();
            return;
        }
        if (!ScopeAlive(this->scopeObject)) throw QuorvelException("The tween's target has been destroyed.");
        updateFunction(this->scopeObject, hot_->state.ease(0, 1, hot_->state.progress));
        TweenTask<void>::Tick();
    }

    void Begin() override {
        Base::Begin();
        ConfigureStartingValue();
    }

    // One pass with the updater `TUpdate`, over the tween's record `hot`:
    // a pass that goes on reads nothing of the task object.
    template <UpdateFunction TUpdate>
    [[gnu::always_inline]] static bool PassWith(PropertyTween& self, Hot& hot) {
        detail::TweenState& s = hot.state;
        return self.PassStepOver(s.token, s.clock, s.limit, s.use, [&self, &hot]() __attribute__((always_inline)) {
            self.TweenPass(hot.state, [&self, &hot]() __attribute__((always_inline)) {
                // Eased first (a pure function), so the owner's check and
                // the updater's access read the owner's state once.
                const float eased = hot.state.ease(0, 1, hot.state.progress);
                if (!ScopeAlive(hot.props)) ThrowTargetDestroyed();
                TUpdate(hot.props, eased);
                if (hot.state.ticks) self.TweenTask<void>::Tick();
            });
        });
    }

    FutureRef<TweenTask<void>> Reverse(bool restart = true, bool immediate = false) override {
        ConfigureStartingValue();
        Base::Reverse(restart, immediate);
        return this;
    }

    void Cleanup() override {
        Base::Cleanup();
        startingValueGetter = nullptr;
        updateFunction = nullptr;
        pass = nullptr;
    }

    FutureRef<PropertyTween> SetEase(Utils::EaseType easeType) {
        Base::SetEase(easeType);
        return this;
    }

    void ChangeTargetValue(TValue newTargetValue, bool restart = true, bool snapStartingValue = true) {
        if (this->isComplete) return;
        this->scopeObject.TargetValue = std::move(newTargetValue);
        if (restart) this->Restart();
        if (snapStartingValue && startingValueGetter && ScopeAlive(this->scopeObject)) {
            this->scopeObject.StartingValue = startingValueGetter(this->scopeObject.Owner);
        }
    }

    void ConfigureStartingValue() {
        if (startingValueSet) return;
        if (!ScopeAlive(this->scopeObject)) throw QuorvelException("The tween's target has been destroyed.");
        if (startingValueGetter)
            this->scopeObject.StartingValue = startingValueGetter(this->scopeObject.Owner);
        startingValueSet = true;
    }

    ITweenProps<TOwner, TValue>& Props() { return this->scopeObject; }

    std::string_view TypeName() const override { return "PropertyTween<TOwner, TValue>"; }

private:
    explicit PropertyTween(Hot* hot) : Base(&hot->state, &hot->props), hot_(hot) { hot->task = this; }

    // The runner's step of one tween of a run (see TaskRunner::Batch).
    template <UpdateFunction TUpdate>
    [[gnu::always_inline]] static bool BatchStep(void* hot) {
        Hot& h = *static_cast<Hot*>(hot);
        return PassWith<TUpdate>(*h.task, h);
    }
    static Future* TaskOf(void* hot) { return static_cast<Hot*>(hot)->task; }
    [[noreturn]] [[gnu::cold]] [[gnu::noinline]] static void ThrowTargetDestroyed() {
        throw QuorvelException("The tween's target has been destroyed.");
    }

    Hot* const hot_;
    bool (*pass)(PropertyTween&, Hot&) = nullptr;
    UpdateFunction updateFunction = nullptr;
    bool startingValueSet = false;
    Getter startingValueGetter;
};

}  // namespace Quorvel::Common::Sequencing
