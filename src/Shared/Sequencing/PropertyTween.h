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

public:
    using Getter = std::function<TValue(TOwner&)>;
    using Update = std::function<void(ITweenProps<TOwner, TValue>& props, float easedProgress)>;

    PropertyTween() = default;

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
        TaskRunner::SetFastStep(this->routineHandle, [](Future* task) {
            return PassWith<TUpdate>(*static_cast<PropertyTween*>(task));
        });
    }

    // The tween's routine with its own tick called directly.
    bool Runner(std::uint32_t step) override {
        if (step < 2) return Future::Runner(step);
        if (pass) return pass(*this);
        return this->PassStep([this] { this->TweenPass([this] { PropertyTween::Tick(); }); },
                              [this] { return this->timeExecutionLimit; });
    }

    void Tick() override {
        if (!updateFunction) {
            Base::Tick();
            return;
        }
        if (!ScopeAlive(this->scopeObject)) throw QuorvelException("The tween's target has been destroyed.");
        updateFunction(this->scopeObject, this->EasingFunction(0, 1, this->Progress));
        TweenTask<void>::Tick();
    }

    void Begin() override {
        Base::Begin();
        ConfigureStartingValue();
    }

    // One pass with the updater `TUpdate`.
    template <UpdateFunction TUpdate>
    static bool PassWith(PropertyTween& self) {
        return self.PassStep(
            [&self] {
                self.TweenPass([&self] {
                    if (!ScopeAlive(self.scopeObject)) {
                        throw QuorvelException("The tween's target has been destroyed.");
                    }
                    TUpdate(self.scopeObject, self.EasingFunction(0, 1, self.Progress));
                    if (!self.Ticked.empty()) self.TweenTask<void>::Tick();
                });
            },
            [&self] { return self.timeExecutionLimit; });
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
    bool (*pass)(PropertyTween&) = nullptr;  // read by every pass: first
    UpdateFunction updateFunction = nullptr;
    bool startingValueSet = false;
    Getter startingValueGetter;
};

}  // namespace Quorvel::Common::Sequencing
