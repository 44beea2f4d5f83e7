#pragma once
// DialogButton: a button of the standard dialog: a tappable background and
// a label. SetColors takes the background colour first, the label colour
// second; a third entry is the colour of the pressed state.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"

namespace Quorvel::Common::Views {

class DialogButton : public Components::QuorvelComponent {
public:
    // The style of the template this button was made from.
    bool PrimaryStyle = true;
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Text> label;

    std::string Label() const { return label ? label->GetText() : std::string(); }
    void SetLabel(const std::string& text);
    bool Interactive() const { return button && button->Interactable(); }
    void SetInteractive(bool value);
    void SetColors(const std::vector<Engine::Color>& colors);
    const std::vector<Engine::Color>& Colors() const { return colors; }
    // Raised when the button is tapped while interactive.
    Engine::Event<>& OnClick();

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::vector<Engine::Color> colors;
    Engine::Event<> fallback;
};

}  // namespace Quorvel::Common::Views
