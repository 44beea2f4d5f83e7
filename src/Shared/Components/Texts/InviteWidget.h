#pragma once
// InviteWidget: the banner that invites the player to bring a friend. It
// fades in when it starts; a tap raises OnClick.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Quorvel::Common::Components {

class GraphicButton;

class InviteWidget : public Engine::Component {
public:
    static InviteWidget* Create(Engine::GameObject* parent, const std::string& name, Engine::Vector2 size);

    Engine::Event<>& OnClick() { return onClick; }
    GraphicButton* bannerButton = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    Engine::Text* topText = nullptr;
    Engine::Text* bottomText = nullptr;
    float fadeInTime = 0.3f;

protected:
    bool WantsUpdate() const override { return false; }
    void Start() override;

private:
    Engine::Event<> onClick;
    Engine::Subscription banner;
};

}  // namespace Quorvel::Common::Components
