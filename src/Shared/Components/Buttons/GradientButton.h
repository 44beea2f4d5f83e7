#pragma once
// GradientButton: a coloured button with a text label and a click event.
// While it is not interactive, clicks are ignored. It sits on an object that
// carries an Engine::Button (the touch target) and a child Text (the label).

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {

class GradientButton : public Engine::Component {
public:
    // Builds the button (background image, touch target, label) under `parent`.
    static GradientButton* Create(Engine::GameObject* parent, const std::string& name);

    Engine::Event<>& OnClick() { return onClick_; }
    bool Interactive() const { return interactive_; }
    void SetInteractive(bool interactive);
    std::string Label() const;
    void SetLabel(std::string text);

protected:
    bool WantsUpdate() const override { return false; }

private:
    Engine::Event<> onClick_;
    Engine::Subscription click_;
    Engine::Text* label_ = nullptr;
    Engine::Button* button_ = nullptr;
    bool interactive_ = true;
};

}  // namespace Quorvel::Common::Components
