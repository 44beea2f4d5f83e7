#pragma once
// RevealRingView: draws a RevealerRing. It owns the ring and builds the
// circle of option icons (under a group alpha), the counter text below it,
// the sweeping selection ring, the centre picture with the option's name
// and the final burst. Every icon on the circle shows the option picture
// (OPTION_SPRITE) in the ring's tint; the centre shows the locked picture
// (LOCKED_SPRITE) for a placeholder and the option picture otherwise. Each
// frame it copies the ring's state to what is drawn: icon tints and scales,
// the selection ring's angle, the centre picture's option, colour and scale.
//
// RevealSelection resets the alphas the last reveal faded out, fades the
// counter in (or, in the immediate form, hides the counter and the circle)
// and starts the ring; when the final selection starts, the burst fades in
// and out while it grows to 1.5 times its size, and the circle, selection
// ring and counter fade out.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "src/Shared/Components/Reveal/RevealerRing.h"

namespace Engine {
class CanvasGroup;
class Image;
class Sprite;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {

class ShapeGraphic;

class RevealRingView : public Engine::Component {
public:
    // Builds a ring `diameter` units across under `parent`.
    static RevealRingView* Create(Engine::GameObject* parent, float diameter);
    static constexpr const char* OPTION_SPRITE = "Sprites/Reveal/Option";
    static constexpr const char* LOCKED_SPRITE = "Sprites/Reveal/Locked";

    RevealerRing& Ring() { return *ring_; }
    void Init(const std::vector<std::string>& options);
    void RevealSelection(int index, std::function<void()> onComplete, bool immediate);

    Engine::CanvasGroup& CircleGroup() { return *circleGroup_; }
    ShapeGraphic& SelectionRing() { return *selectionRing_; }
    ShapeGraphic& CentreImage() { return *centre_; }
    // The option's picture in the centre image.
    Engine::Image& CentrePicture() { return *centrePicture_; }
    Engine::Text& CentreLabel() { return *centreLabel_; }
    Engine::Text& CounterText() { return *counter_; }
    ShapeGraphic& Burst() { return *burst_; }
    int DrawnIcons() const { return static_cast<int>(icons_.size()); }
    Engine::Image& IconAt(int i) { return *icons_.at(static_cast<std::size_t>(i)); }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Refresh();
    // The centre label of an option: its game's display title.
    std::string DisplayTitle(const std::string& option) const;
    void ShowFinalSelection();

    std::unique_ptr<RevealerRing> ring_;
    float radius_ = 0;
    Engine::GameObject* circle_ = nullptr;
    Engine::CanvasGroup* circleGroup_ = nullptr;
    ShapeGraphic* selectionRing_ = nullptr;
    Engine::Color selectionRingOriginalColor;
    ShapeGraphic* centre_ = nullptr;
    Engine::Text* centreLabel_ = nullptr;
    Engine::Image* centrePicture_ = nullptr;
    std::shared_ptr<Engine::Sprite> optionSprite_, lockedSprite_;
    Engine::Text* counter_ = nullptr;
    ShapeGraphic* burst_ = nullptr;
    Engine::Vector3 finalSelectionScale{1, 1, 1};
    std::vector<Engine::Image*> icons_;
    Engine::Subscription final_;
};

}  // namespace Quorvel::Common::Components
