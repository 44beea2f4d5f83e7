/*
 * Finds a theme by comparing the identifier with fixed names; the enum overload first turns its
 * value into the enumerator's name, so that spelling has to match.
 */
#include "src/Shared/Components/Colours/Colors.h"

#include <boost/describe/enum_to_string.hpp>

namespace Quorvel::Common::Themes {

ColorPair Colors::FromGameId(std::string_view id) {
    if (id == "AsteroidGame") return {{1, 0, 30, 255}, {110, 0, 173, 255}};
    if (id == "OmbritGame") return {{0, 255, 213, 255}, {16, 64, 251, 255}};
    if (id == "MagnetGame") return {{246, 66, 181, 255}, {102, 36, 255, 255}};
    if (id == "ShootingGalleryGame") return {{255, 240, 44, 255}, {255, 55, 223, 255}};
    return {};
}

ColorPair Colors::FromGameId(Games::Common::GameTypes gameType) {
    // A value without a described enumerator gives the null fallback, which ends as the default
    // pair.
    const char* name = boost::describe::enum_to_string(gameType, nullptr);
    return FromGameId(name ? std::string_view(name) : std::string_view());
}

}  // namespace Quorvel::Common::Themes
