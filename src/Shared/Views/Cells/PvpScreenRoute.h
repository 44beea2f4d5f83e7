#pragma once
// PvpScreenRoute: the way to the head-to-head screen with one player. The
// screen is the template "PvPScreen" on the screen stack; its state is the
// player as a public user (for a recent game, the opponent).

#include <memory>

#include "src/Shared/Networking/Records/IPublicUser.h"
#include "src/Shared/Views/ScreenView.h"

namespace Quorvel::Common::Views {

class PvpScreenRoute {
public:
    static constexpr const char* SCREEN_KEY = "PvPScreen";
    using State = std::shared_ptr<Networking::IPublicUser>;
    // What the head-to-head screen derives from.
    using Screen = ScreenView<State>;

    // Shows the screen with `user` as its state, without dismiss or show
    // callbacks; nothing without a screen stack.
    static void Open(State user);
};

}  // namespace Quorvel::Common::Views
