#pragma once
// PrizeSO: the tunables of prize-token drops and flights, the base of the
// mining and shooting-gallery games' prize settings.

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace Quorvel::Games::Common {

struct PrizeSO {
    // Key of the object template of one prize token, and its default sprite.
    std::string PrizeParticleTemplate;
    std::string BaseSprite;
    int MaxPrizeTextures = 5;
    float TimeToDropTokens = 1.5f;  // seconds, BounceEaseOut
    float TimeToMoveToHud = 1;      // seconds
    float TimeToSpread = 1;         // seconds, QuadEaseInOut
    float TokenDropSpeed = 2;       // seconds per world unit of drop
    float DelayBetweenTokenDrop = 0.1f;
    float YSpaceBewteenPrizes = -0.3f;   // world units
    float LocalYSpaceBetweenPrizes = 5;  // local units
    Engine::Vector2 SpawnRectExtents{1, 1};
    Engine::Vector3 OriginalParticleScale{0.8f, 0.8f, 0.8f};
    Engine::Color DefaultTextColor{0, 0, 0, 0};
    std::optional<std::string> CoinDroppedSFX;
    Engine::Vector3 TweenParticleScale{0, 0, 0};
};

}  // namespace Quorvel::Games::Common
