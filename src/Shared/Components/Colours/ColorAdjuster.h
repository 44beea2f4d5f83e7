#pragma once
// ColorAdjuster: tints a set of graphics together, at once or with a fade.
// Each tick of a fade moves the colour reached so far towards the target by
// the tween's progress, so it closes in faster than a straight blend and
// lands on the target at progress 1.

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Components {

class ColorAdjuster : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Graphic>> colorAdjustedGraphics;

    void SetColor(Engine::Color target);
    Sequencing::FutureRef<> FadeColor(Engine::Color target, float duration);
    // One tick of a fade at progress t.
    void FadeStep(float t);

protected:
    bool WantsUpdate() const override { return false; }

private:
    Engine::Color cachedCurrentColor;
    Engine::Color cachedTargetColor;
};

}  // namespace Quorvel::Common::Components
