#pragma once

namespace Quorvel::Common::Views {

// A view that takes a state record; the view stacks call SetState right after
// showing or inserting it, before it first becomes active.
template <typename TState>
class IView {
public:
    virtual ~IView() = default;
    virtual void SetState(TState newState) = 0;
};

}  // namespace Quorvel::Common::Views
