#pragma once

namespace Quorvel::Common::Services {

// Named lifetimes of asynchronous work: Global outlives screens; Screen is the
// screen on top; Instance is one view or component (by its instance id);
// GameState is a scope of its own, like Screen.
enum class TaskScope { Global = 0, Screen = 1, Instance = 2, GameState = 3 };

}  // namespace Quorvel::Common::Services
