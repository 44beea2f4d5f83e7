#pragma once
// CartData: one mine cart: its object and image, and its three stops (off
// the player's side, on its lane, off the opponent's side), in world points.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace Quorvel::Games::Ombrith {

struct CartData {
    Engine::Ref<Engine::Graphic> CartImage;
    Engine::Ref<Engine::GameObject> Cart;
    Engine::Vector3 PlayerPosition;
    Engine::Vector3 CenterPosition;
    Engine::Vector3 OpponentPosition;
};

}  // namespace Quorvel::Games::Ombrith
