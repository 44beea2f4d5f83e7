#pragma once
// NavigationBar: the title strip at the top of a full screen: a leading
// (back) button, a title and an optional action button or content. Init
// sizes it once in its life: without the shell's top bar it grows under the
// screen's top safe-area inset.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Navigation/INavigationBar.h"

namespace Engine {
class Canvas;
class LayoutElement;
class RectTransform;
}  // namespace Engine

namespace Quorvel::Common::Components {

class ImageButton;

class NavigationBar : public Engine::Component, public Views::INavigationBar {
public:
    // A bar of `size` with leading and action buttons and a title.
    static NavigationBar* Create(Engine::GameObject* parent, Engine::Canvas* rootCanvas,
                                 Engine::Vector2 size);

    Engine::Canvas* rootCanvas = nullptr;
    ImageButton* leading = nullptr;
    ImageButton* action = nullptr;
    Engine::Text* titleTextBox = nullptr;
    Engine::GameObject* actionRoot = nullptr;
    Engine::Event<> LeadingPressed;
    Engine::Event<> ActionPressed;
    // Read on each press.
    bool Interactive = true;

    void Init(bool isTopBarActive) override;
    void SetTitle(const std::string& value) override;
    Engine::Event<>& OnLeadingPressed() override { return LeadingPressed; }
    void SetInteractive(bool value) override { Interactive = value; }
    void SetLeadingIcon(std::shared_ptr<Engine::Sprite> icon);
    void SetActionIcon(std::shared_ptr<Engine::Sprite> sprite);
    void SetAction(Engine::GameObject& child);
    void SetVisible(bool value);

    // Subscribes to the buttons; Create calls it.
    void Bind();

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    Engine::Subscription leadingClick, actionClick;
    bool hasInitialized = false;
};

}  // namespace Quorvel::Common::Components
