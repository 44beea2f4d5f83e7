#pragma once

#include "src/Shared/Sequencing/ITweenProps.h"
#include "src/Shared/Sequencing/TweenTask.h"

namespace Quorvel::Common::Sequencing {

// ITweenProps with the three values as plain stored fields.
template <typename TOwner, typename TValue>
class TweenProps final : public ITweenProps<TOwner, TValue> {
public:
    TweenProps() = default;
    TweenProps(TOwner owner, TValue starting, TValue target)
        : owner_(std::move(owner)), startingValue_(std::move(starting)), targetValue_(std::move(target)) {}

    TOwner& Owner() override { return owner_; }
    void SetOwner(TOwner owner) override { owner_ = std::move(owner); }
    const TValue& StartingValue() const override { return startingValue_; }
    void SetStartingValue(TValue value) override { startingValue_ = std::move(value); }
    const TValue& TargetValue() const override { return targetValue_; }
    void SetTargetValue(TValue value) override { targetValue_ = std::move(value); }

    const TOwner& OwnerValue() const { return owner_; }

private:
    TOwner owner_{};
    TValue startingValue_{};
    TValue targetValue_{};
};

// A property tween's owner held by Engine::Ref stops the tween once destroyed.
template <typename TOwner, typename TValue>
bool ScopeAlive(const TweenProps<TOwner, TValue>& props) {
    return ScopeAlive(props.OwnerValue());
}

}  // namespace Quorvel::Common::Sequencing
