#pragma once
// Direction: a side of the mining game's board. Left is the player's side of
// the screen and Right the opponent's: the side a miner faces or comes from,
// the side the carts enter from or leave to, the way the bat tilts. Nothing
// moves or faces Up or Down.

#include "src/Games/Ombrith/Records/DeflectionDirections.h"

namespace Quorvel::Games::Ombrith {

enum class Direction { Left = 0, Right = 1, Up = 2, Down = 3 };

// A deflection's direction as a side: Left stays Left, anything else is Right.
constexpr Direction FromDirection(DeflectionDirections direction) {
    return direction == DeflectionDirections::Left ? Direction::Left : Direction::Right;
}

}  // namespace Quorvel::Games::Ombrith
