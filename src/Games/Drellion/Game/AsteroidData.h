#pragma once
// What one placed asteroid holds: its value, its side and its prize kind.

#include <cstdint>

namespace Quorvel::Games::AsteroidGame {

enum class PrizeTypes { None = 0, Token = 1, Fuel = 2 };

struct AsteroidData {
    // Tokens (may be negative) or the fuel amount.
    std::int64_t Value = 0;
    // The asteroid is on the player's side.
    bool IsPlayers = false;
    PrizeTypes ValueType = PrizeTypes::None;
};

}  // namespace Quorvel::Games::AsteroidGame
