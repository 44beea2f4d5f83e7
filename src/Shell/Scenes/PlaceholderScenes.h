#pragma once
// The scenes whose contents belong to later parts of the client (shell,
// game) show their name for now, so the routing can be seen and
// tested. The shell also has the play entry: "PLAY" opens the matchmaking
// screen as the home screen will (a live match at level 0).

namespace Quorvel::Shell::Scenes {

class PlaceholderScenes {
public:
    static constexpr const char* PLAY_BUTTON = "PlayButton";
    static void Register();
    // What the play entry does.
    static void OpenMatchmaking();
};

}  // namespace Quorvel::Shell::Scenes
