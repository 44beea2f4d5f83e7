#pragma once
// The round trip of a switch that stands for one setting of the player's
// profile (the settings screens' include-bots and power-play switches): the
// switch turns at once and the screen's controls wait while the server takes
// the change, which sends only that setting's key. The server's answer then
// sets the switch; a failure puts back what the server holds and tells the
// player.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Views {

struct ProfileSwitch {
    // The switch's state for what `user` holds.
    bool (*shown)(const Networking::NWUser& user);
    // Changes `user` to what the switch turned `on` stands for.
    void (*apply)(Networking::NWUser& user, bool on);
    // The setting's name in the log ("include bots", "power play").
    const char* name;
};

// Runs the round trip of `setting` behind `toggle`, for the screen `owner`
// whose controls `setControlsEnabled` holds and frees. The user the server
// answered with, or nothing: when the switch was not interactive, after a
// failure, or when `owner` went meanwhile.
Engine::Task<std::optional<Networking::NWUser>> ChangeProfileSwitch(Engine::Ref<Engine::Object> owner,
                                                                    Engine::Ref<Components::ToggleButton> toggle,
                                                                    ProfileSwitch setting,
                                                                    std::function<void(bool)> setControlsEnabled,
                                                                    Utils::Logger logger);

}  // namespace Quorvel::Common::Views
