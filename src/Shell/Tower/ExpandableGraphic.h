#pragma once
// ExpandableGraphic: a ladder button's look. Locking and unlocking run the
// designer's DeactivationTween / ActivationTween (at once, or animated with
// its sound and, when unlocking, the activation effect). SetReplacementContent
// swaps the button's text for another rectangle (a selected level's match
// content) or back, growing or shrinking the button to the shown part's size
// over ExpandDuration and raising OnSizeChanged at every step.

#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "src/Shared/Sequencing/Components/TweenBuilder.h"
#include "src/Shell/Tower/LockableGraphic.h"

namespace Engine {
class GameObject;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace Engine

namespace Quorvel::Shell::Tower {

class ExpandableGraphic : public LockableGraphic {
public:
    Engine::GameObject* ActivationEffect = nullptr;
    Common::Components::TweenBuilder ActivationTween;
    Common::Components::TweenBuilder DeactivationTween;
    std::optional<std::string> activatedSFX;
    std::optional<std::string> deactivatedSFX;
    Engine::LayoutElement* layoutElement = nullptr;
    Engine::Event<> OnSizeChanged;
    float ExpandDuration = 0.3f;
    Engine::Text* TextField = nullptr;
    Engine::UIGradient* Foreground = nullptr;

    std::string Text() const;
    void SetText(const std::string& value);
    Engine::RectTransform* Content() const { return content; }

    void SetLocked(bool value, bool immediate) override;
    // `content` none puts the text back.
    Common::Sequencing::FutureRef<> SetReplacementContent(Engine::RectTransform* content, bool reparent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Image* foregroundGraphic = nullptr;
    Engine::RectTransform* content = nullptr;
    Common::Sequencing::FutureRef<> expandTween;
};

}  // namespace Quorvel::Shell::Tower
