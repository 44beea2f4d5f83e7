#pragma once
// MatchSettingsSelector: a small line about the matchmaking settings with a
// settings button; scene data wires the button to an action.

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class ParticleEmitter;
class Text;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GraphicButton;
}

namespace Quorvel::Shell::Tower {

class MatchSettingsSelector : public Engine::Component {
public:
    Engine::Text* matchmakingExpansionInfo = nullptr;
    Common::Components::GraphicButton* matchmakingSettingsButton = nullptr;
    Engine::Image* matchmakingSettingsIcon = nullptr;
    Engine::ParticleEmitter* crossLevelMatchPS = nullptr;
    Engine::Color settingsTextColor = Engine::Color::FromRgba32(255, 255, 255, 255);
    Engine::Color disabledSettingsTextColor = Engine::Color::FromRgba32(174, 100, 255, 100);

    void Init(std::function<void()> toggleMatchmakingSettings);
    void Init();
    // Drops the action given to Init.
    void Unload();
    void SetEnabled(bool isEnabled);
    void ShowSettingsInfo();
    void SetTextSettings(const std::string& newText);

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    Engine::Subscription settingsClick;
};

}  // namespace Quorvel::Shell::Tower
