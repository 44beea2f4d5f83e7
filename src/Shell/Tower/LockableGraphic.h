#pragma once
// LockableGraphic: an image whose gradient shows whether what it stands for
// is open: locked, both colours LOCKED_COLOR at LOCKED_ANGLE; unlocked, the
// top and bottom colours at UNLOCKED_ANGLE. SetLocked changes the flag at
// once and moves the look at once or over TRANSITION_DURATION. Drawing can be
// switched off (RenderingEnabled false: the mesh is empty and dirty marks are
// ignored until it is switched on again).
//
// The gradient's angle is the engine gradient's: 90 runs from the bottom
// colour to the top one, so the look's angles are added to 90.

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "src/Shared/Sequencing/Future.h"

namespace Engine {
class UIGradient;
}

namespace Quorvel::Shell::Tower {

class LockableGraphic : public Engine::Image {
public:
    static constexpr float LOCKED_ANGLE = -180;
    static constexpr float UNLOCKED_ANGLE = 9;
    static constexpr float TRANSITION_DURATION = 0.4f;

    Engine::Color LOCKED_COLOR = Engine::Color::FromRgba32(58, 5, 166, 64);
    Engine::Color UNLOCKED_TOP_COLOR = Engine::Color::FromRgba32(250, 80, 233, 255);
    Engine::Color UNLOCKED_BOTTOM_COLOR = Engine::Color::FromRgba32(255, 209, 58, 255);
    Engine::UIGradient* Background = nullptr;

    bool RenderingEnabled() const { return renderingEnabled; }
    void SetRenderingEnabled(bool value);
    bool Locked() const { return locked; }

    virtual void SetLocked(bool value, bool immediate);
    // The gradient's top alpha, and its bottom colour the top's with that alpha.
    void Alpha(float value);

    void SetVerticesDirty() override;
    void SetMaterialDirty() override;

protected:
    void OnPopulateMesh(Engine::Mesh& mesh, const Engine::Rect& rect) override;
    void OnDestroy() override;
    // Top, bottom and angle of the gradient.
    void ApplyGradient(Engine::Color top, Engine::Color bottom, float angle);

    bool locked = false;

private:
    bool renderingEnabled = true;
    Common::Sequencing::FutureRef<> lockTween;
};

}  // namespace Quorvel::Shell::Tower
