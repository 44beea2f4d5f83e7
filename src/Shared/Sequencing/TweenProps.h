#pragma once

#include "src/Shared/Sequencing/ITweenProps.h"
#include "src/Shared/Sequencing/TweenTask.h"

namespace Quorvel::Common::Sequencing {

// The record a property tween keeps as its scope object.
template <typename TOwner, typename TValue>
struct TweenProps final : ITweenProps<TOwner, TValue> {
    TweenProps() = default;
    TweenProps(TOwner owner, TValue starting, TValue target)
        : ITweenProps<TOwner, TValue>{std::move(owner), std::move(starting), std::move(target)} {}
};

// A property tween's owner held by Engine::Ref stops the tween once destroyed.
template <typename TOwner, typename TValue>
bool ScopeAlive(const TweenProps<TOwner, TValue>& props) {
    return ScopeAlive(props.Owner);
}

}  // namespace Quorvel::Common::Sequencing
