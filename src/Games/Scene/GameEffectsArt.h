#pragma once
// GameEffectsArt: templates of the effects and input pieces that games place
// in their own scenes, drawn with plain shapes: the spinning sun rays
// ("Games/SunRays"), a one-shot burst of rays ("Games/RayBurst", whose
// animator's "AnimateIn" grows and turns the burst, then collapses it, and
// whose "Reconnect" snaps it away) and a round tappable area
// ("Games/InteractionArea"). Register also files the component type names
// under which a game's loading configuration binds them.

namespace Quorvel::Games::Common {

struct GameEffectsArt {
    static void Register();
    // Seconds of the burst's one animation.
    static constexpr float BURST_TIME = 0.6f;
};

}  // namespace Quorvel::Games::Common
