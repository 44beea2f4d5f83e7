#pragma once
// What the shell is to open on entry: the result of the match just left, a
// play session to open, or a screen key.

#include <memory>
#include <optional>
#include <string>

#include "src/Shared/Navigation/GameExitTransitionData.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/Records/NWUser.h"

namespace Quorvel::Shell {

class ShellTransitionData : public Quorvel::Common::Navigator::StateTransitionData {
public:
    std::shared_ptr<Games::Common::GameExitTransitionData> GameExitTransitionData;
    std::optional<Quorvel::Common::Networking::NWUser::PlaySession> SessionToLoad;
    std::string ScreenKeyToLoad;
};

}  // namespace Quorvel::Shell
