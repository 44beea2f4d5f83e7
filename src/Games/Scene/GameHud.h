#pragma once
// GameHud: the root of a match's HUD: both players' panels, the options
// button, the prize label and the scrim behind overlays.

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "src/Games/Scene/HudWidgets.h"
#include "src/Games/Scene/PlayerHud.h"
#include "src/Shared/Services/BackButtonService.h"
#include "src/Shared/Services/IBackButtonDelegate.h"

namespace Quorvel::Games::Common {

// The HUD's options button: invisible and disabled until the match enables it.
// It also answers the back key in the match: a press opens what the button
// opens, while the button is enabled (a dialog or screen shown over the
// match is asked first).
class InGameOptions : public Engine::Component, public Quorvel::Common::Services::IBackButtonDelegate {
public:
    static constexpr float FADE_TIME = 0.35f;
    Engine::Ref<Engine::Button> optionsToggleButton;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    // What a press opens (the scene's options dialog).
    std::function<void()> onOptionsClicked;

    // Once its parts are set: the button disabled and the group invisible.
    void OnCreated();
    void SetEnabled();
    FutureRef<> AnimateIn();
    // Always takes the press, so that nothing behind the match acts on it.
    bool HandleBackButton() override;

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    Engine::Subscription clicked;
    std::shared_ptr<Quorvel::Common::Services::BackButtonService> backButtons;
};

class GameHud : public Engine::Component {
public:
    Engine::Ref<PlayerHud> playerHud;
    Engine::Ref<PlayerHud> opponentHud;
    Engine::Ref<InGameOptions> gameOptions;
    Engine::Ref<PrizeAmount> prizeAmount;
    Engine::Ref<Engine::Image> scrim;

    PlayerHud* PlayerHudPanel() const { return playerHud.Get(); }
    PlayerHud* OpponentHud() const { return opponentHud.Get(); }
    InGameOptions* GameOptions() const { return gameOptions.Get(); }
    PrizeAmount* Prize() const { return prizeAmount.Get(); }
    Engine::Image* Scrim() const { return scrim.Get(); }

    void Init();
    void SetPlayerScores(int playerScore, int opponentScore);
    void SetTotalScores(int maxScore);
    void SetPlayerNames(const std::string& playerName, const std::string& opponentName);
    void EnableScrim();
    FutureRef<> EnableGameOptions();
    // Both panels animate on together.
    FutureRef<> AnimateIn();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::Common
