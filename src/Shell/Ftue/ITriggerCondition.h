#pragma once
// ITriggerCondition: whether a step of the guide may start; asked again every
// poll until it holds.

namespace Quorvel::Shell::Ftue {

class ITriggerCondition {
public:
    virtual ~ITriggerCondition() = default;
    virtual bool Invoke() = 0;
};

}  // namespace Quorvel::Shell::Ftue
