#pragma once
// The record a property tween animates with: the owner of the property, the
// value it started from and the value it goes to, as plain read-write
// members. The updaters of TweenMethods read and write it; a property tween
// keeps a TweenProps, a tween builder's sub-tween is such a record itself.

namespace Quorvel::Common::Sequencing {

template <typename TOwner, typename TValue>
struct ITweenProps {
    TOwner Owner{};
    TValue StartingValue{};
    TValue TargetValue{};
};

}  // namespace Quorvel::Common::Sequencing
