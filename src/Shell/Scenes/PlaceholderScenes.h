#pragma once
// The scenes of the client after the sign-in: the real "Shell" scene (the
// shell's controller, ShellContext, over the persistent screen stack and
// bars) and the placeholders of the scenes whose contents belong to other
// parts of the client ("Game", until the game scene replaces it), which
// show their name so the routing can be seen.

namespace Quorvel::Shell::Scenes {

class PlaceholderScenes {
public:
    static constexpr const char* SHELL_SCENE = "Shell";
    static void Register();
};

}  // namespace Quorvel::Shell::Scenes
