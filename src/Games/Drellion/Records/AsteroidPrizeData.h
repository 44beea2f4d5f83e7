#pragma once
// One asteroid ahead of the ship, as the round state carries it.

#include <boost/describe/class.hpp>
#include <cstdint>
#include <optional>
#include <string>

namespace Quorvel::Games::AsteroidGame {

struct AsteroidPrizeData {
    // "tokens" or "fuel"; any other text holds neither.
    std::optional<std::string> Type;
    std::int64_t Value = 0;
    // True when the asteroid lies on the player's side.
    bool IsYours = false;
};
BOOST_DESCRIBE_STRUCT(AsteroidPrizeData, (), (Type, Value, IsYours))

}  // namespace Quorvel::Games::AsteroidGame
