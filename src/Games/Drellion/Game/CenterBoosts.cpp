#include "src/Games/Drellion/Game/CenterBoosts.h"

#include "engine/scene/GameObject.h"
#include "src/Games/Drellion/Game/AsteroidManager.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::AsteroidGame {

using Quorvel::Common::Sequencing::Tasks;

void CenterBoosts::Init(AsteroidManager& field) {
    asteroidManager = &field;
    // The field's centre line: world x 0 is the screen's left edge here, so
    // the markers take the x of the field's home row.
    const float x = field.BottomRow() ? field.BottomRow()->Position().x : 0;
    // Placed through the strip's own frame: the markers' animated parent may
    // be shrunk to nothing now, and it coincides with the strip once shown.
    const Engine::Transform& strip = GetGameObject().GetTransform();
    for (std::size_t i = 0; i < boostImages.size(); ++i) {
        if (!boostImages[i]) continue;
        const Engine::Vector3 world{x, field.GetRowPosition(static_cast<int>(i)), 0};
        boostImages[i]->GetGameObject().GetTransform().SetLocalPosition(strip.InverseTransformPoint(world));
    }
}

Quorvel::Common::Sequencing::FutureRef<> CenterBoosts::AnimateOn() {
    if (!myAnimCtrller) return Tasks::EmptyTween();
    return myAnimCtrller->WaitForAnimationComplete(animOn);
}

Quorvel::Common::Sequencing::FutureRef<> CenterBoosts::AnimateOff() {
    if (!myAnimCtrller) return Tasks::EmptyTween();
    return myAnimCtrller->WaitForAnimationComplete(animOff);
}

void CenterBoosts::Reconnect() {
    if (myAnimCtrller) myAnimCtrller->Reconnect();
}

}  // namespace Quorvel::Games::AsteroidGame
