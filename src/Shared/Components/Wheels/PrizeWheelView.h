#pragma once
// PrizeWheelView: draws an AwardTokensSpinner and lets the player start it.
//
// The view owns the wheel. It builds a turning disc of coloured slices with
// their labels and the dividers between them, a pointer at the top, a flash
// over the disc, a disabled overlay and the start button in the centre.
// Each frame it copies the wheel's state to what is drawn: the turning
// disc's rotation, the start text, whether the button can be pressed, and
// new slices (a prize the wheel did not show gets its own slice, with its
// marker dot near the rim when the slice shows one). The start button's colours
// become the spinning colour when a spin starts or the wheel is disabled;
// the flash rises and falls when a spin starts and flashes and grows on
// landing, and the wheel's spin completes only once that landing flash has.

#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "src/Shared/Components/Wheels/AwardTokensSpinner.h"

namespace Engine {
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {

class GradientButton;
class ShapeGraphic;

class PrizeWheelView : public Engine::Component {
public:
    // Builds a wheel `diameter` units across under `parent`.
    static PrizeWheelView* Create(Engine::GameObject* parent,
                                  std::shared_ptr<Networking::INetworkApi> networkApi, float diameter);
    // The picture of a slice's marker dot.
    static constexpr const char* DOT_SPRITE = "Sprites/Wheels/SliceDot";

    // ---- designer data
    Engine::Color spinningStartButtonColor = Engine::Color::FromRgba32(220, 104, 228, 255);
    float startSpinFlashUpDuration = 0.2f;
    float startSpinFlashDownDuration = 0.1f;
    float endSpinFlashScale = 1.2f;
    float endSpinFlashOnsetDuration = 0.05f;
    float endSpinFlashDuration = 0.5f;
    // Slice colours, used in turn around the wheel.
    std::vector<Engine::Color> slicePalette{Engine::Color::FromRgba32(70, 120, 230),
                                            Engine::Color::FromRgba32(40, 180, 170)};

    AwardTokensSpinner& Wheel() { return *wheel_; }
    GradientButton& StartButton() { return *startButton_; }
    Engine::RectTransform& SpinningRect() { return *spinningRect_; }
    ShapeGraphic& SpinFlash() { return *spinFlash_; }
    Engine::GameObject& DisabledOverlay() { return *disabledOverlay_; }
    Engine::GameObject& TopTicker() { return *topTicker_; }
    // The label of slice i as drawn.
    Engine::Text& SliceLabel(int i) { return *labels_.at(static_cast<std::size_t>(i)); }
    // The marker dot of slice i as drawn.
    Engine::Image& SliceDot(int i) { return *dots_.at(static_cast<std::size_t>(i)); }
    int DrawnSlices() const { return static_cast<int>(sectors_.size()); }

    // Shows the disabled look; the wheel then cannot be started.
    void Disable();

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Refresh();
    void RebuildSlices();
    void SetStartButtonToSpinningColor();
    void FlashOnSpinStart();
    Engine::Task<void> FlashScaleOnSpinEnd();

    std::unique_ptr<AwardTokensSpinner> wheel_;
    float radius_ = 0;
    GradientButton* startButton_ = nullptr;
    Engine::RectTransform* spinningRect_ = nullptr;
    Engine::GameObject* dividerRoot_ = nullptr;
    ShapeGraphic* spinFlash_ = nullptr;
    Engine::GameObject* disabledOverlay_ = nullptr;
    Engine::GameObject* topTicker_ = nullptr;
    std::vector<ShapeGraphic*> sectors_;
    std::vector<Engine::Text*> labels_;
    std::vector<Engine::Image*> dots_;
    std::shared_ptr<Engine::Sprite> dotSprite_;
    std::vector<Engine::GameObject*> dividers_;
    Engine::Subscription click_, spinStart_;
};

}  // namespace Quorvel::Common::Components
