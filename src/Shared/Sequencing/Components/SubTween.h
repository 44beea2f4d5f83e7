#pragma once
// SubTween<T1, T2>: a sub-tween of a TweenBuilder that moves one property of
// `target` between two values set in the editor. It is its own tween record
// (ITweenProps): Owner is the target, StartingValue the start value,
// TargetValue the end value. Concrete sub-tweens override Update; the base's
// fails, which fails the builder's tick.

#include <stdexcept>

#include "src/Shared/Sequencing/Components/ISubTween.h"
#include "src/Shared/Sequencing/ITweenProps.h"

namespace Quorvel::Common::Components {

template <typename T1, typename T2>
class SubTween : public ISubTween, public Sequencing::ITweenProps<T1, T2> {
public:
    SubTween() = default;
    SubTween(T1 target, T2 startValue, T2 endValue)
        : target(std::move(target)), startValue(std::move(startValue)), endValue(std::move(endValue)) {}

    void Update(float) override { throw std::logic_error("SubTween::Update is not implemented"); }

    T1& Owner() override { return target; }
    void SetOwner(T1 owner) override { target = std::move(owner); }
    const T2& StartingValue() const override { return startValue; }
    void SetStartingValue(T2 value) override { startValue = std::move(value); }
    const T2& TargetValue() const override { return endValue; }
    void SetTargetValue(T2 value) override { endValue = std::move(value); }

    T1 target{};
    T2 startValue{};
    T2 endValue{};
};

}  // namespace Quorvel::Common::Components
