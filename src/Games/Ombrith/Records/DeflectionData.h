#pragma once
// The bat's deflection in a round of the mining game, as the round state
// carries it. The direction only tilts the bat: a name the game does not
// know (or a value of another kind) reads as Right, as any direction but
// Left is shown, so it never costs the record.

#include <boost/describe/class.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <string_view>

#include "src/Games/Ombrith/Records/DeflectionDirections.h"
#include "src/Shared/Networking/DefaultUnknownEnumConverter.h"
#include "src/Shared/Networking/EnumTraits.h"

namespace Quorvel::Games::Ombrith {

struct DeflectionData {
    // The lane the bat deflected.
    std::int32_t Lane = 0;
    DeflectionDirections Direction = DeflectionDirections::Left;

    bool ReadMemberOverride(std::string_view key, const boost::json::value& v) {
        if (!::Quorvel::Common::Networking::EqualsIgnoreCase(key, "Direction")) return false;
        const auto read = ::Quorvel::Common::Networking::DefaultUnknownEnumConverter(
                              static_cast<std::int32_t>(DeflectionDirections::Right))
                              .Read<DeflectionDirections>(v);
        Direction =
            read == DeflectionDirections::Left ? DeflectionDirections::Left : DeflectionDirections::Right;
        return true;
    }
};
BOOST_DESCRIBE_STRUCT(DeflectionData, (), (Lane, Direction))

}  // namespace Quorvel::Games::Ombrith
