#pragma once
// PowerPlaySettingsContainer: the power-play line ("POWER PLAY: RISK x TO
// WIN" with the win amount beside it and the lightning icon), shown twice on
// the matchmaking screen and once on the home screen. Its texts are our own
// rich text with formatted amounts only.

#include <string>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quorvel::Common::Views {

class PowerPlaySettingsContainer : public Engine::Component {
public:
    Engine::Ref<Engine::Text> powerPlayText;
    Engine::Ref<Engine::Text> powerPlayWinAmount;
    Engine::Ref<Engine::Image> powerPlayIcon;
    Engine::Ref<Engine::Image> powerPlayLockedIcon;
    Engine::Color32 activeColor{255, 255, 255, 255};
    Engine::Color32 disabledColor{255, 255, 255, 100};
    Engine::Color32 powerPlayColor{255, 255, 255, 255};

    void Init();
    void SetEnabled(bool isEnabled);
    void SetPowerPlayTextEnabled(bool isEnabled);
    void SetPowerPlayWinAmountEnabled(bool isEnabled);
    void SetPowerPlayText(const std::string& newText);
    void SetWinAmountText(const std::string& newText);
    void ShowActiveSettingsInfo();
    void ShowDisabledSettingsInfo(bool showPowerPlayLockedIcon);
    void SetIconPowerPlayColor();
};

}  // namespace Quorvel::Common::Views
