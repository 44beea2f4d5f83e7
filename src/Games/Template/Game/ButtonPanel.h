#pragma once
// ButtonPanel: the template game's panel of value buttons, in panel order.

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Games/Scene/GameButton.h"

namespace Quorvel::Games::TemplateGame {

class ButtonPanel : public Engine::Component {
public:
    std::vector<Engine::Ref<Quorvel::Games::Common::GameButton>> Buttons;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::TemplateGame
