#pragma once
// Engine::CanvasScaler decides the scale factor of the canvas on its object.
// ScaleWithScreenSize (the default) fits the reference resolution (portrait
// phone, 1080 x 1920) to the screen: matchWidthOrHeight 0 matches the width,
// 1 the height, values between blend the two logarithmically.
// ConstantPixelSize uses ScaleFactor as given.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class CanvasScaler : public Component {
public:
    ScaleMode GetScaleMode() const { return mode_; }
    void SetScaleMode(ScaleMode m) { mode_ = m; }
    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r) { reference_ = r; }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); }
    float ScaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s) { scaleFactor_ = s; }

    // The scale factor for a screen of this size in pixels.
    float ComputeScale(Vector2 screen) const;

protected:
    bool WantsUpdate() const override { return false; }

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    Vector2 reference_{1080, 1920};
    float match_ = 0;
    float scaleFactor_ = 1;
};

}  // namespace Engine
