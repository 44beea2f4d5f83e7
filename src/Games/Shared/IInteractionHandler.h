#pragma once
// IInteractionHandler: an input component whose press is the player's
// choice in a round (a game button, an interaction area). The match engine
// reads the pressed handler's value when it submits the answer; a game may
// map it otherwise (GameManagerBase::GetSpecificInteractionValue).
//
// The component passes its press to the engine:
//     gameManager.HandleInteraction(*this);

namespace Quorvel::Games::Common {

class IInteractionHandler {
public:
    virtual ~IInteractionHandler() = default;
    // The value this handler stands for (a button's value, an area's value).
    virtual int ButtonValue() const = 0;
};

}  // namespace Quorvel::Games::Common
