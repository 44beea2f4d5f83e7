#pragma once
// A move made by choosing a value (a lane, an amount of water).

#include <boost/describe/class.hpp>

#include "src/Shared/Networking/Records/IInteraction.h"

namespace Quorvel::Common::Networking {

template <typename T>
struct ValueInteraction : IInteraction {
    T Value{};

    BOOST_DESCRIBE_CLASS(ValueInteraction, (), (Value), (), ())
};

}  // namespace Quorvel::Common::Networking
