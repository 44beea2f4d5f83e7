/*
 * Chooses once per enabling which screen side the canvas scaler follows.
 */
#include "src/Shared/Components/Layout/AutoCanvasScaler.h"

#include <cmath>

#include "engine/system/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace Quorvel::Common::Components {

float AutoCanvasScaler::ScreenRatio(int width, int height) {
    if (height <= 0) return 0;
    const double r = static_cast<double>(width) / height;
    // Rounding comes before the comparison, so 1000 x 1340 (0.746) becomes 0.75 and counts as wide
    // by default.
    return static_cast<float>(std::nearbyint(r * 100) / 100);
}

void AutoCanvasScaler::OnEnable() {
    auto* scaler = GetComponent<Engine::CanvasScaler>();
    if (!scaler) return;
    const float r = ScreenRatio(Engine::Screen::Width(), Engine::Screen::Height());
    scaler->SetMatchWidthOrHeight(WideDeviceRatio <= r ? 1.0f : 0.0f);
}

}  // namespace Quorvel::Common::Components
