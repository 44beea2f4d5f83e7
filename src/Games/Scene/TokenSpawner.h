#pragma once
// TokenSpawner: a fixed pool of token objects that burst out of a point into
// a pattern (GameUtils::ConstructSpawnPositions) and then fly into a HUD
// panel, shrinking as they go. A round's display is FanOutTokens, then
// MoveTokensToHud, then ResetTokens.
//
// The pool is two stacks (free and in use); a token is in exactly one. A
// fan-out asking for more tokens than are free shows only the free ones (and
// spreads them in the pattern of the count it shows), so it never reads
// below the bottom of the free stack. A pattern that would reach past the
// edge of the canvas the spawner draws in is moved inside it whole.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "src/Shared/Sequencing/AllTask.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

class TokenSpawner : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> spawnRect;
    // Key of the object template of one token.
    std::string particleTemplate;
    int numberOfParticles = 10;
    float timeForSpread = 0;
    float timeForMovetoHud = 0;
    Engine::Vector3 originalParticleScale{1, 1, 1};
    Engine::Vector3 tweenParticleScale{0, 0, 0};
    Engine::Vector3 spawnAreaDimensions;

    void Init();
    // Shows min(particlesToSpawn, free tokens) tokens spreading from
    // spawnLocation; the task ends when every one has arrived.
    Quorvel::Common::Sequencing::FutureRef<Quorvel::Common::Sequencing::AllTask> FanOutTokens(
        int particlesToSpawn, Engine::Vector3 spawnLocation);
    Quorvel::Common::Sequencing::FutureRef<Quorvel::Common::Sequencing::AllTask> MoveTokensToHud(
        Engine::Vector3 hudPosition);
    void ResetTokens();
    void Reconnect() { ResetTokens(); }

    int FreeCount() const { return openPartTopIndex + 1; }
    int UsedCount() const { return usedPartTopIndex + 1; }
    // The tokens in use, bottom of the stack first.
    std::vector<Engine::GameObject*> UsedTokens() const;
    std::vector<Engine::GameObject*> AllTokens() const;
    // The world rectangle of the outermost canvas above the spawner (empty without one).
    Engine::Rect DrawnArea() const;
    // Moves the whole pattern so that every token (a box of halfExtents around
    // its point) lies inside area; an empty area leaves the points.
    static void KeepInside(std::vector<Engine::Vector3>& points, Engine::Vector2 halfExtents,
                           const Engine::Rect& area);

protected:
    bool WantsUpdate() const override { return false; }

private:
    static Engine::Vector2 TokenHalfExtents(const Engine::GameObject& token);
    std::vector<Engine::Ref<Engine::GameObject>> openParticles;
    int openPartTopIndex = -1;
    std::vector<Engine::Ref<Engine::GameObject>> usedParticles;
    int usedPartTopIndex = -1;
};

}  // namespace Quorvel::Games::Common
