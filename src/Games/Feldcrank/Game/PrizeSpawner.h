#pragma once
// PrizeSpawner: the magnet game's fixed pool of prize tokens. A round's prize
// drops into a stack on the pedestal (DropPrizeTokens, or Reconnect at once),
// then flies to the winner's magnet and on into a HUD score, or off the
// screen on a tie; ResetTokens returns every token to the pool.
//
// The pool is made at Init and never grows: tokens move between the free
// stack and the in-play list. A prize larger than the pool shows the pool's
// tokens (PrizeAmount keeps the true number, for the prize text); a negative
// prize shows none.

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::MagnetGame {

class PrizeSpawner : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Ref<Engine::Transform> spawnPosition;
    Engine::Ref<Engine::Transform> startPrizePosition;
    Engine::Ref<Engine::Transform> tieLeftSpawn, tieRightSpawn;
    Engine::Ref<Engine::RectTransform> tieSpawnArea;
    // Key of the object template of one token (an object with a graphic).
    std::string tokenTemplate;
    int numberOfTokens = 5;
    float distanceBetweenTokens = 0;
    float timeToNextToken = 0.1f;
    float timeTokenToFall = 0.5f;
    float fadeInTime = 0.2f;
    float timeToMoveToHud = 1;
    float timeToMoveOffScreen = 1;
    std::optional<std::string> coinDroppedSFX;
    int PrizeAmount = 0;
    Engine::Vector3 originalParticleScale{1, 1, 1};
    Engine::Color noAlpha;
    Engine::Color originalColor;

    void Init();
    void ResetTokens();
    Engine::Vector3 GetTopPosition() const { return topPrizePos; }
    FutureRef<> DropPrizeTokens(int number);
    void Reconnect(int prizeAmount);
    // Token i in play flies to points[i]; a token without a point stays.
    FutureRef<> MoveTokensToMagnet(const std::vector<Engine::Vector3>& points);
    FutureRef<> OffscreenTokens();
    FutureRef<> MoveTokensToHud(Engine::Vector3 hudPosition);
    // Shows or hides the token's object when called.
    static std::function<void()> ToggleToken(Engine::Ref<Engine::Graphic> token, bool isOn);

    int FreeCount() const { return openPartTopIndex + 1; }
    int InPlayCount() const { return usedPartTopIndex + 1; }
    int PoolSize() const { return static_cast<int>(openParticles.size()); }
    // The tokens in play, in the order they were taken.
    std::vector<Engine::Graphic*> TokensInPlay() const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    // Pops the top free token into play; null when none is free.
    Engine::Graphic* TakeToken();

    std::vector<Engine::Ref<Engine::Graphic>> openParticles;
    int openPartTopIndex = -1;
    std::vector<Engine::Ref<Engine::Graphic>> usedParticles;
    int usedPartTopIndex = -1;
    Engine::Vector3 topPrizePos{0, 0, 0};
    Engine::Vector3 lowerLeftCorner{0, 0, 0}, upperRightCorner{0, 0, 0};
    std::minstd_rand random{std::random_device{}()};
};

}  // namespace Quorvel::Games::MagnetGame
