#pragma once
// The places of the app; the five game locations are named as the game types.

namespace Quorvel::Common {

enum class NavLocations {
    None = 0,
    AppEntry = 1,
    ErrorPage = 2,
    LandingPage = 3,
    SignUpOrLogIn = 4,
    Shell = 5,
    AsteroidGame = 6,
    MagnetGame = 7,
    ShootingGalleryGame = 8,
    OmbritGame = 9,
    TestGameScene = 10,
    TemplateGame = 11,
};

const char* ToString(NavLocations location);

}  // namespace Quorvel::Common
