#pragma once
// SubTween<T1, T2>: a sub-tween of a TweenBuilder that moves one property of
// `target` between two values set in the editor. It is its own tween record
// (ITweenProps): `target` is its Owner, `startValue` its StartingValue and
// `endValue` its TargetValue (the same members under the editor's names).
// Concrete sub-tweens override Update; the base's fails, which fails the
// builder's tick.

#include <stdexcept>

#include "src/Shared/Sequencing/Components/ISubTween.h"
#include "src/Shared/Sequencing/ITweenProps.h"

namespace Quorvel::Common::Components {

template <typename T1, typename T2>
class SubTween : public ISubTween, public Sequencing::ITweenProps<T1, T2> {
public:
    SubTween() = default;
    SubTween(T1 target, T2 startValue, T2 endValue)
        : Sequencing::ITweenProps<T1, T2>{std::move(target), std::move(startValue), std::move(endValue)} {}
    // The names below refer to this object's own members.
    SubTween(const SubTween&) = delete;
    SubTween& operator=(const SubTween&) = delete;

    void Update(float) override { throw std::logic_error("SubTween::Update is not implemented"); }

    T1& target = this->Owner;
    T2& startValue = this->StartingValue;
    T2& endValue = this->TargetValue;
};

}  // namespace Quorvel::Common::Components
