/*
 * Turns a screen size into one canvas scale by blending the width and height ratios as logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace Engine {

float CanvasScaler::ComputeScale(Vector2 screen) const {
    if (mode_ == ScaleMode::ConstantPixelSize || reference_.x <= 0 || reference_.y <= 0 || screen.x <= 0 ||
        screen.y <= 0)
        return scaleFactor_;
    // With match 0.5, twice the reference width and half its height give logs 1 and -1, blend to 0
    // and scale by 1.
    float logW = std::log2(screen.x / reference_.x);
    float logH = std::log2(screen.y / reference_.y);
    return std::exp2(Mathf::LerpUnclamped(logW, logH, match_));
}

}  // namespace Engine
