/*
 * Works out a crystal's standing point on each call, so a marker moved later is followed.
 */
#include "src/Games/Ombrith/Game/Entities/TokenCrystal.h"

#include "engine/scene/GameObject.h"

namespace Quorvel::Games::Ombrith {

Engine::Vector3 TokenCrystal::MarkerPosition() const {
    return TokenMarker ? TokenMarker->Position() : GetGameObject().GetTransform().Position();
}

}  // namespace Quorvel::Games::Ombrith
