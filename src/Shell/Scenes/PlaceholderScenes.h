#pragma once
// The scenes whose contents belong to later parts of the client (landing
// page, sign-in, shell, game, test scene) show their name for now, so the
// routing can be seen and tested.

namespace Quorvel::Shell::Scenes {

class PlaceholderScenes {
public:
    static void Register();
};

}  // namespace Quorvel::Shell::Scenes
