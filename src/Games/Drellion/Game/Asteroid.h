#pragma once
// Asteroid: one rock of the field. It is placed and dressed from one entry
// of the round's list (SetAsteroidData), slides to its target with the
// scroll, and plays its mining (PreEnact) and release (Enact) animations.
// Its builder hides it; the field shows it when it takes it from its pool.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Games/Drellion/Game/AsteroidData.h"
#include "src/Games/Drellion/Game/AsteroidSO.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::AsteroidGame {

class Asteroid : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Vector3 targetPosition{0, 0, 0};
    AsteroidData myData;
    int Column = -1;
    int Row = -1;
    Engine::Ref<Engine::Image> baseAsteroid;
    Engine::Ref<Engine::Image> prizeTexture;
    Engine::Ref<Engine::Text> asteroidText;
    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimator;
    std::shared_ptr<const AsteroidSO> SharedData = std::make_shared<const AsteroidSO>();

    void SetEnabled(bool isEnabled);
    // Shown, undressed and unplaced; its look back at full size.
    void ResetState();
    void TurnOffAsteroidValues();
    void SetAsteroidData(float targetX, float targetY, int targetRow, int targetCol, float startY, bool isPlayers,
                         std::int64_t value, PrizeTypes type);
    void SetAsteroidPosition();
    FutureRef<> MoveAsteroidDownTask(float moveTimeSeconds);
    FutureRef<> MoveAsteoridOffScreenTask(float moveTimeSeconds, float offScreenY);
    FutureRef<> MineAsteroidTask();
    FutureRef<> ReleaseAsteroidTask();
    AsteroidData GetAsteroidData() const { return myData; }
    bool IsShown() const;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::AsteroidGame
