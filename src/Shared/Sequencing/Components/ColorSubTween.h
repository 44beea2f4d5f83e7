#pragma once

#include "src/Shared/Sequencing/Components/SubTween.h"
#include "src/Shared/Sequencing/TweenMethods.h"

namespace Quorvel::Common::Components {

// Colours the target graphic between start and end (t limited to 0..1). A
// destroyed target is left alone.
class ColorSubTween final : public SubTween<Sequencing::TweenMethods::GraphicRef, Engine::Color> {
public:
    using SubTween::SubTween;
    void Update(float t) override {
        if (target) Sequencing::TweenMethods::ColorTween(*this, t);
    }
};

}  // namespace Quorvel::Common::Components
