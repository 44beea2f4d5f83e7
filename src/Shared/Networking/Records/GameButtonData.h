#pragma once
// One button a player may press in a round: its value, position and whether
// it can still be chosen.

#include <boost/describe/class.hpp>
#include <cstdint>

namespace Quorvel::Common::Networking {

template <typename T>
struct GameButtonData {
    T Value{};
    std::int32_t Index = 0;
    bool IsActive = false;

    BOOST_DESCRIBE_CLASS(GameButtonData, (), (Value, Index, IsActive), (), ())
};

}  // namespace Quorvel::Common::Networking
