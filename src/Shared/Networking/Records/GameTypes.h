#pragma once
// The mini-games. The member name is also the game's identifier on the wire,
// in records, in the game loading configuration and in asset names; hand-written
// readers match it exactly, records read by member name ignoring case.

#include <boost/describe/enum.hpp>

namespace Quorvel::Games::Common {

enum class GameTypes {
    Unknown = 0,
    MagnetGame = 1,
    AsteroidGame = 2,
    ShootingGalleryGame = 3,
    OmbritGame = 4,
    TemplateGame = 5,
};
BOOST_DESCRIBE_ENUM(GameTypes, Unknown, MagnetGame, AsteroidGame, ShootingGalleryGame, OmbritGame,
                    TemplateGame)

}  // namespace Quorvel::Games::Common
