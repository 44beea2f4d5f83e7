#pragma once

#include "src/Shared/Sequencing/Components/SubTween.h"
#include "src/Shared/Sequencing/TweenMethods.h"

namespace Quorvel::Common::Components {

// Scales the target's local scale from start to end (unclamped). A destroyed
// target is left alone.
class ScaleSubTween final : public SubTween<Sequencing::TweenMethods::TransformRef, Engine::Vector3> {
public:
    using SubTween::SubTween;
    void Update(float t) override {
        if (target) Sequencing::TweenMethods::ScaleTween(*this, t);
    }
};

}  // namespace Quorvel::Common::Components
