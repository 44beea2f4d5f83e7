#pragma once
// GameCard: one mini-game on the goals screen: unlocked, its colours, logo,
// the player's record in it (wins, win rate, best streak) and a play button;
// locked, its unlock ring and the rank it needs (with the rank help), or
// "LOCKED" when it is not the next to unlock. The tutorial button shows the
// game's tutorial cards.

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "src/Shared/Sequencing/Components/QuorvelComponent.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Text;
class UIGradient;
}  // namespace Engine

namespace Quorvel::Common::Components {
class GameUnlockProgressIndicator;
}

namespace Quorvel::Shell::Goals {

class GameCard : public Common::Components::QuorvelComponent {
public:
    static constexpr const char* LOGOS_FOLDER = "Logos/";

    Engine::Image* logo = nullptr;
    Common::Components::GameUnlockProgressIndicator* lockedIndicator = nullptr;
    Engine::GameObject* actionBar = nullptr;
    Engine::Button* playButton = nullptr;
    Engine::Button* tutorialButton = nullptr;
    Engine::Button* rankHelpButton = nullptr;
    Engine::UIGradient* background = nullptr;
    std::vector<Engine::GameObject*> unlockedElements;
    Engine::Text *unlockRankText = nullptr, *lockCountText = nullptr, *winCountLabel = nullptr,
                 *winCountValueText = nullptr, *winRateLabel = nullptr, *winRateValueText = nullptr,
                 *streakLabel = nullptr, *streakValueText = nullptr;
    Engine::Color NextColor = Engine::Color::FromRgba32(0, 255, 170, 255);
    Engine::Color LockedColor = Engine::Color::FromRgba32(255, 255, 255, 102);
    std::string gameType;

    Engine::Event<const std::string&> OnCardClicked;

    void Init(const std::string& gameId, bool unlocked);
    void SetLockState(const std::string& gameId, bool unlocked);
    void ShowTutorial();

protected:
    void OnStart() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    Engine::Subscription playClick, tutorialClick, rankHelpClick;
    std::shared_ptr<Engine::Sprite> logoSprite;
    std::string logoKey;
};

}  // namespace Quorvel::Shell::Goals
