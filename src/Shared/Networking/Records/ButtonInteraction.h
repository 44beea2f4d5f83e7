#pragma once
// A move made by pressing a button: the button's value and its position.

#include <boost/describe/class.hpp>
#include <cstdint>

#include "src/Shared/Networking/Records/IInteraction.h"

namespace Quorvel::Common::Networking {

template <typename T>
struct ButtonInteraction : IInteraction {
    T Button{};
    std::int32_t Index = 0;

    BOOST_DESCRIBE_CLASS(ButtonInteraction, (), (Button, Index), (), ())
};

}  // namespace Quorvel::Common::Networking
