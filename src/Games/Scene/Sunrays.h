#pragma once
// Sunrays: the rays a game shows behind a winner. From Init on they are
// shrunk to minScale (over animationInTime); AnimateIn grows them back to
// the scale they had at Init, and while spinning they turn about the screen
// axis by the frame's (scaled) time times moveSpeed degrees, clockwise when
// spinClockwise is set (Init then turns the speed negative, so call it once
// per instance). Reconnect snaps them shrunk and still.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

class Sunrays : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    float animationInTime = 1;
    float moveSpeed = 0;  // degrees per second
    bool spinClockwise = false;
    Engine::Vector3 startingScale{0, 0, 0};
    Engine::Vector3 minScale{0, 0, 0};
    bool isSpinning = false;

    void Init();
    FutureRef<> AnimateOut();
    FutureRef<> AnimateIn();
    void ToggleSpinning(bool spinning) { isSpinning = spinning; }
    void Reconnect();
    void SetEnabled(bool enabled) { GetGameObject().SetActive(enabled); }

protected:
    void Update() override;
};

}  // namespace Quorvel::Games::Common
