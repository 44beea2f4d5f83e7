#pragma once
// The record a property tween animates with: the owner of the property, the
// value it started from and the value it goes to. The updaters of
// TweenMethods read and write it; tweens keep a TweenProps, the tween
// builder's sub-tweens are records of their own.

namespace Quorvel::Common::Sequencing {

template <typename TOwner, typename TValue>
class ITweenProps {
public:
    virtual ~ITweenProps() = default;
    virtual TOwner& Owner() = 0;
    virtual void SetOwner(TOwner owner) = 0;
    virtual const TValue& StartingValue() const = 0;
    virtual void SetStartingValue(TValue value) = 0;
    virtual const TValue& TargetValue() const = 0;
    virtual void SetTargetValue(TValue value) = 0;
};

}  // namespace Quorvel::Common::Sequencing
