#pragma once
// GameManagerSO: the match tunables shared by every mini-game: the round and
// game sounds (clip keys; none by default) and the timings of the match's
// server calls, texts, end hold, reconnection, HUD set-up and resolution.

#include <optional>
#include <string>

namespace Quorvel::Games::Common {

struct GameManagerSO {
    using Clip = std::optional<std::string>;
    Clip RoundWinSFX, RoundLostSFX, RoundTieSFX;
    Clip GameWinSFX, GameLostSFX, GameTieSFX;
    Clip TokenCollectedSFX;
    Clip GameBeginSFX;
    Clip ButtonPressedSFX;
    Clip RayburstSFX;
    Clip ChoicesLockedSFX;
    int ApiRequestTimeoutInSeconds = 2;
    int MaxEventRetries = 5;
    float TimeToShowCenterText = 1;   // seconds
    float TimeToHoldEndGame = 0.35f;  // seconds
    float MinReconnectTime = 1;       // seconds
    float HUDSetupDelay = 0.3f;       // seconds
    float ResolveDelay = 0.05f;       // seconds
};

}  // namespace Quorvel::Games::Common
