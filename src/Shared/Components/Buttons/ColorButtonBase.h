#pragma once
// ColorButtonBase: the base of every tappable button of the screens. It
// takes the engine's pointer events on its rectangle and keeps the label,
// the click event, the interactive flag, the click guard and the count
// badge drawn on the button, when its layout has one. The badge is seen
// through Services::INotificationBadge: the badge component lives with the
// bars, which build on these widgets.
//
// Click guard: an accepted click sets NextClickTime to the real time since
// start-up plus PostClickDisableDuration (1 s); clicks up to that time are
// dropped. Real time ignores the time scale, so a paused game still guards.
//
// The coloured members (ColorButton<T>) derive their pressed and disabled
// colours from the first default colour: pressed moves it PressedDarkness of
// the way towards opaque black; disabled is the grey whose level is the
// average of the red, green and blue channels, at the disabled alpha.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "src/Shared/Components/Buttons/AppButtonSO.h"
#include "src/Shared/Services/IProgressTrackerService.h"

namespace Engine {
struct PointerEventData;
}

namespace Quorvel::Common::Components {

using ButtonColors = std::vector<Engine::Color32>;

class ColorButtonBase : public Engine::Component,
                        public Engine::IPointerDownHandler,
                        public Engine::IPointerEnterHandler,
                        public Engine::IPointerExitHandler,
                        public Engine::IPointerUpHandler,
                        public Engine::IPointerClickHandler {
public:
    // Seconds between two accepted clicks.
    float PostClickDisableDuration = 1;
    // Real seconds since start-up before which clicks are refused.
    double NextClickTime = 0;
    bool DisabledColorsOnNoninteractive = true;

    virtual std::string Label() const { return label; }
    virtual void SetLabel(const std::string& value) { label = value; }

    Engine::Event<>& OnClick() { return onClick; }
    // Drops every OnClick handler.
    virtual void RemoveAllListeners() { onClick.Clear(); }

    bool Interactive() const { return InteractiveInternal; }
    void SetInteractive(bool value) { ApplyInteractive(value); }

    virtual std::uint8_t DisabledAlpha() const = 0;
    virtual void SetDisabledAlpha(std::uint8_t value) = 0;
    // Makes `colors` the default set; nothing in the base.
    virtual void SetColors(const ButtonColors& /*colors*/) {}

    // The count badge; null when the button has none, when `badge` is no
    // badge, or once the badge is destroyed.
    Services::INotificationBadge* Badge() const {
        return dynamic_cast<Services::INotificationBadge*>(badge.Get());
    }
    void SetBadge(Engine::Component* value) { badge = value; }

    // Source of the tap sound; without it a tap plays no clip.
    std::shared_ptr<const AppButtonSO> sharedData;

    // The colour one step of `darkness` (0..1) towards opaque black, per
    // channel, alpha included.
    static Engine::Color32 Darken(Engine::Color32 c, float darkness);
    // The grey whose level is the average of c's red, green and blue.
    static Engine::Color32 Grey(Engine::Color32 c, std::uint8_t alpha);

protected:
    bool WantsUpdate() const override { return false; }
    virtual void ApplyInteractive(bool value) = 0;
    // Plays the tap sound when interactive, then the click guard.
    void OnPointerClick(Engine::PointerEventData& e) override;
    // The click guard: raises OnClick when interactive and outside the guard.
    virtual void HandleClickInternal();
    void PlayTapSound() const;

    bool InteractiveInternal = true;

private:
    std::string label;
    Engine::Event<> onClick;
    Engine::Ref<Engine::Component> badge;
};

}  // namespace Quorvel::Common::Components
