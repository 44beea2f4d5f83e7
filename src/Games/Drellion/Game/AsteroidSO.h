#pragma once
// AsteroidSO: the looks every asteroid of a field shares.

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace Quorvel::Games::AsteroidGame {

struct AsteroidSO {
    std::shared_ptr<Engine::Sprite> PlayerAsteroid, OpponentAsteroid;
    std::shared_ptr<Engine::Sprite> PlayerNegativeAsteroid, OpponentNegativeAsteroid;
    std::shared_ptr<Engine::Sprite> PositiveToken, NegativeToken, FuelToken;
    Engine::Color NegativeTokenFontColor{1, 0.35f, 0.35f};
    Engine::Color PositiveTokenFontColor{1, 1, 1};
};

}  // namespace Quorvel::Games::AsteroidGame
