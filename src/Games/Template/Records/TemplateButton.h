#pragma once
// A button of the template game's flat data layout. Value and Index start at
// -1, so an entry read by member name without them keeps -1.

#include <boost/describe/class.hpp>
#include <cstdint>

namespace Quorvel::Games::TemplateGame {

struct TemplateButton {
    bool IsActive = false;
    std::int32_t Value = -1;
    std::int32_t Index = -1;
};
BOOST_DESCRIBE_STRUCT(TemplateButton, (), (IsActive, Value, Index))

}  // namespace Quorvel::Games::TemplateGame
