#pragma once
// The game events of the match's event bus.

namespace Quorvel::Games::Common {

enum class GameEvents {
    TimerComplete = 0,
    ButtonPressed = 1,
};

}  // namespace Quorvel::Games::Common
