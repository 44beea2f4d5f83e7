#pragma once
// GameTestOverlay: a match's developer button that switches bot play off and
// on while the player faces a bot (a developer endpoint). SetData shows the
// button only against a bot and, unless a request runs, brings the switch
// and its icon in line with the match. One request at a time; after a
// failure the switch keeps its flipped state and the icon is unchanged until
// the next SetData.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Testing/TestOverlayBase.h"

namespace Engine {
class Sprite;
}
namespace Quorvel::Common::Components {
class ImageButton;
}
namespace Quorvel::Games::Common {
class GameManager;
}

namespace Quorvel::Testing {

class GameTestOverlay : public TestOverlayBase {
public:
    Common::Components::ImageButton* _disableBotButton = nullptr;
    std::shared_ptr<Engine::Sprite> _disableBotIcon;
    std::shared_ptr<Engine::Sprite> _enableBotIcon;
    bool isUpdating = false;
    bool botPlayDisabled = false;

    void SetData(const Games::Common::GameManager& gameManager);
    void DisableBotPressed();

protected:
    void OnStart() override;

private:
    Engine::Task<void> SwitchBotPlay(bool disabled);
    void ShowIcon();
    static const Common::Utils::Logger logger;
    Engine::Subscription click;
};

}  // namespace Quorvel::Testing
