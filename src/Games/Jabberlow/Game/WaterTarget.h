#pragma once
// WaterTarget: the target a cannon sprays; it spins about the screen axis
// while its side's water is spent.

#include "engine/scene/Component.h"

namespace Quorvel::Games::ShootingGallery {

class WaterTarget : public Engine::Component {
public:
    float moveSpeed = 180;  // degrees per second
    bool spinClockwise = false;
    bool isSpinning = false;

    // Once a match: clockwise turns the speed negative.
    void Init();
    void ToggleSpinning(bool isOn) { isSpinning = isOn; }
    void Reconnect() { isSpinning = false; }

protected:
    void Update() override;
};

}  // namespace Quorvel::Games::ShootingGallery
