#pragma once

namespace Quorvel::Common::Components {

// One property animated by a TweenBuilder: Update(t) applies eased progress t
// (0 = start value, 1 = end value).
class ISubTween {
public:
    virtual ~ISubTween() = default;
    virtual void Update(float t) = 0;
};

}  // namespace Quorvel::Common::Components
