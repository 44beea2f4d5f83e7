#pragma once
// GamePieceAnimation: the animator that every piece of a match's screen
// shares (timer, banners, HUD panels, buttons): "AnimateIn" grows the piece
// from nothing, "AnimateOut" shrinks it away, "Pressed", "Activate",
// "Deactivate", "Enact" and "PreEnact" give a short pulse, "Reconnect" snaps
// back to hidden, and the looping flags "WaitChoice" and "WaitReveal" make
// the piece throb until cleared. Each state reports its start and end to the
// piece's SimpleAnimController, so trigger tasks complete with the animation.

#include "engine/scene/GameObject.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"

namespace Quorvel::Games::Common {

struct GamePieceAnimation {
    // Puts an animator and its bridge on `mover` (the object that scales),
    // with this shared controller or, for a piece that needs parameters of
    // its own, the controller asset `controllerKey`.
    static Quorvel::Common::Components::SimpleAnimController* Attach(Engine::GameObject* mover,
                                                                     const char* controllerKey = nullptr);
    // Seconds of the show and hide animations.
    static constexpr float IN_OUT_TIME = 0.25f;
    static constexpr float PULSE_TIME = 0.2f;
};

}  // namespace Quorvel::Games::Common
