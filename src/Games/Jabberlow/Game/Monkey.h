#pragma once
// Monkey: one side's climber. It enters to the foot of its tree, climbs a
// share of the tree at each reveal (deactivated at the top of its climb
// unless its side won the round, re-activated before it comes down) and, at
// the end of a match it won, climbs halfway and loops its winning animation.
// Every move is a linear tween of the body's world height; speeds are in
// world units per second (WorldUnits.h).

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Jabberlow/Game/MonkeySO.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::ShootingGallery {

class Monkey : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimatorController;
    Engine::Ref<Engine::Transform> offScreenPosition;
    Engine::Ref<Engine::Transform> onScreenPosition;
    Engine::Ref<Engine::Transform> winPosition;
    Engine::Ref<Engine::Transform> monkeyTransform;
    std::shared_ptr<const MonkeySO> sharedData = std::make_shared<const MonkeySO>();
    Engine::Vector3 offScreenPosCached{};
    Engine::Vector3 onScreenPosCached{};
    Engine::Vector3 treeDistanceCached{};

    void Init();
    void Reconnect();
    void SetEnabled(bool isEnabled);
    bool IsEnabled() const;
    FutureRef<> MoveMonkeyOnScreen();
    FutureRef<> MoveMonkey(Engine::Vector3 startPosition, Engine::Vector3 endPosition, float speed);
    static float CalculateTimeToMove(Engine::Vector3 startPosition, Engine::Vector3 endPosition, float speed);
    float CalculateTimeToMovePercentUpTree(float percentUpTheTree) const;
    FutureRef<> MoveMonkeyUpTree(float percentUpTheTree, bool didWin);
    FutureRef<> MoveMonkeyDownTree(float percentUpTheTree, bool didWin);
    FutureRef<> ActivateMonkey();
    FutureRef<> DeactivateMonkey();
    FutureRef<> MoveToWinPosition();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::ShootingGallery
