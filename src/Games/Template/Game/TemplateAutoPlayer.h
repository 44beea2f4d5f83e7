#pragma once
// TemplateAutoPlayer: the developer's stand-in for the player
// (`quorvel --autoplay SECONDS`, with --template-match): it plays template-game
// matches against the server's bot back to back for that long, on the real
// clock. Once the client has reached the shell it starts a match; in a match
// it taps the first value button still on, a moment after each round opens
// for input (a click at the button's centre, through the same raycast a
// mouse click takes); when the match is over it starts the next one from
// wherever the player landed, once the landing has settled. A start the
// server refuses is tried again after a pause. Each start and end is logged
// ("Autoplay: match N started" / "ended"), and once the time is up it stops
// starting matches ("Autoplay: done after N matches") and leaves the client
// where it is, idle.

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Shared/Navigation/NavLocations.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"

namespace Quorvel::Games::TemplateGame {

class TemplateAutoPlayer {
public:
    TemplateAutoPlayer(::Quorvel::Common::Networking::UserPlaySessionType type, double seconds);
    // Once a frame, before the frame runs.
    void Tick();
    bool Done() const { return done_; }
    int MatchesStarted() const { return started_; }
    int MatchesEnded() const { return ended_; }

    // After a tap, the player's pause before tapping in the next round.
    static constexpr double TAP_DELAY_SECONDS = 0.5;
    // Time in the landing place after a match before the next starts.
    static constexpr double SETTLE_SECONDS = 1.0;
    // Pause after a start the server refused.
    static constexpr double RETRY_SECONDS = 3.0;

private:
    enum class Stage { WaitingForShell, Starting, InMatch, Landed, Done };
    void TapIfDue(double now);

    ::Quorvel::Common::Networking::UserPlaySessionType type_;
    double seconds_;
    double until_ = 0;
    Stage stage_ = Stage::WaitingForShell;
    Engine::TaskCompletionSource<bool> starting_;
    double stageSince_ = 0;
    int tappedRound_ = -1;
    int openRound_ = -1;
    Engine::Ref<TemplateGameManager> match_;
    double openSince_ = 0;
    int started_ = 0, ended_ = 0;
    bool done_ = false;
};

}  // namespace Quorvel::Games::TemplateGame
