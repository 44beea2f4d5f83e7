#pragma once
// Spinner: turns its object at a steady speed in real time (the busy
// indicator of the loading screen).

#include "src/Shared/Sequencing/Components/QuorvelComponent.h"

namespace Quorvel::Common::Views {

class Spinner : public Components::QuorvelComponent {
public:
    // Degrees per second, clockwise.
    float Speed = 270;

protected:
    void Update() override;
};

}  // namespace Quorvel::Common::Views
