#pragma once
// AutoCanvasScaler: when enabled, makes the canvas scaler on its object
// match the height on wide screens (width / height, to two decimals, at
// least WideDeviceRatio) and the width on narrow ones.

#include "engine/scene/Component.h"

namespace Quorvel::Common::Components {

class AutoCanvasScaler : public Engine::Component {
public:
    float WideDeviceRatio = 0.75f;
    // width / height rounded to two decimals (halves to even); 0 for a
    // screen without height.
    static float ScreenRatio(int width, int height);

protected:
    bool WantsUpdate() const override { return false; }
    void OnEnable() override;
};

}  // namespace Quorvel::Common::Components
