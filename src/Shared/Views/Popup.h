#pragma once
// Popup: a small text-and-button component (the first-time guide's tooltip)
// that takes its content as a state: (text, button label, button action).
// Without a label the button stays as it is.

#include <functional>
#include <string>
#include <tuple>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"
#include "src/Shared/Views/Dialogs/DialogButton.h"
#include "src/Shared/Views/IView.h"

namespace Quorvel::Common::Views {

using PopupContent = std::tuple<std::string, std::string, std::function<void()>>;

class Popup : public Components::QuorvelComponent, public IView<PopupContent> {
public:
    Engine::Ref<Engine::Text> textField;
    Engine::Ref<DialogButton> button;

    void SetState(PopupContent content) override;

protected:
    bool WantsUpdate() const override { return false; }

private:
    std::vector<Engine::Subscription> actions;
};

}  // namespace Quorvel::Common::Views
