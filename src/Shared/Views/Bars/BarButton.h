#pragma once
// BarButton: the tab button of the bars: a background image that takes the
// button's colour, an icon, a label, a count badge, and the colour button
// that catches the tap (darker while pressed, and with its click guard: a
// tap within a second of an accepted one is dropped). A non-interactive
// button keeps its colour (the bottom bar's highlight relies on that) and
// does not react to taps.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Views/Bars/NotificationBadge.h"

namespace Quorvel::Common::Views::Bars {

class BarButton : public Engine::Component {
public:
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> label;
    Engine::Ref<Components::ImageButton> button;
    Engine::Ref<NotificationBadge> badge;

    // A button under `parent` with its children laid out top to bottom:
    // icon, label, and the badge in the upper right corner.
    static BarButton* Create(const std::string& name, Engine::GameObject* parent);

    Engine::Event<>& OnClick() { return button->OnClick(); }

    void SetLabel(const std::string& text);
    void SetIcon(std::shared_ptr<Engine::Sprite> sprite);
    void SetColor(Engine::Color color);
    Engine::Color Color() const;
    void SetInteractive(bool value);
    bool Interactive() const;
    NotificationBadge* Badge() const { return badge.Get(); }
};

}  // namespace Quorvel::Common::Views::Bars
