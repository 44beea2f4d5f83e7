#pragma once
// The way the bat knocked the coins.

#include <boost/describe/enum.hpp>

namespace Quorvel::Games::Ombrith {

enum class DeflectionDirections { Left = 0, Right = 1 };
BOOST_DESCRIBE_ENUM(DeflectionDirections, Left, Right)

}  // namespace Quorvel::Games::Ombrith
