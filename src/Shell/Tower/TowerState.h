#pragma once
// The states of the tower screen, which the home screen also keeps and the
// first-time guide reads.

namespace Quorvel::Shell::Tower {

enum class TowerState {
    UNKNOWN = 0,
    DEFAULT = 1,
    INITIAL_LOAD = 2,
    POST_GAME = 3,
    MATCHMAKING = 4,
    DEACTIVATED = 5,
};

}  // namespace Quorvel::Shell::Tower
