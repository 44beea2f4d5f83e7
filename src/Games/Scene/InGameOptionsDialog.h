#pragma once
// InGameOptionsDialog: the "Game Options" dialog the HUD's options button
// opens. It holds the sound switch (remembered across runs in the
// preference "AudioMuted") and, by the kind of match, the way out of the
// match ("Exit Game", challenges and replays) and the game's instruction
// cards ("How to Play", challenges). Its template is registered under
// TEMPLATE_KEY; Open shows it for a running match.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "src/Shared/Components/Buttons/LabelButton.h"
#include "src/Shared/Components/Buttons/ToggleButton.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Dialogs/SimpleDialog.h"
#include "src/Shared/Views/IView.h"

namespace Quorvel::Common::Services {
class IAssetService;
}
namespace Quorvel::Common::Views {
class DialogManager;
}

namespace Quorvel::Games::Common {

class GameManager;

// What the dialog acts on: the match and the music it plays.
struct InGameOptionsState {
    Engine::Ref<GameManager> Manager;
    std::optional<std::string> BackgroundMusic;
};

class InGameOptionsDialog : public Quorvel::Common::Views::SimpleDialog,
                            public Quorvel::Common::Views::IView<InGameOptionsState> {
public:
    static constexpr const char* TEMPLATE_KEY = "InGameOptionsDialog";
    static constexpr const char* TITLE = "Game Options";
    static constexpr const char* SOUND_LABEL = "Sound";
    static constexpr const char* EXIT_LABEL = "Exit Game";
    static constexpr const char* HOW_TO_PLAY_LABEL = "How to Play";
    // The pause between the dialog's close and the cards' entrance.
    static constexpr double CARDS_DELAY_SECONDS = 0.35;

    enum class Entry { ExitGame, HowToPlay };
    // The dialog's buttons for a kind of match, in their order.
    static std::vector<Entry> EntriesFor(Quorvel::Common::Networking::UserPlaySessionType type);

    Engine::Ref<Quorvel::Common::Components::LabelButton> soundButton;
    Engine::Ref<Quorvel::Common::Components::ToggleButton> soundToggle;

    // Registers the dialog's template (again is harmless).
    static void Register();
    // Shows the dialog for the match through the app's dialog stack; false
    // when there is no dialog stack.
    static bool Open(GameManager& manager, std::optional<std::string> backgroundMusic);

    void OnCreated() override;
    void SetState(InGameOptionsState state) override;
    // The back key closes the dialog as its close button does.
    bool HandleBackButton() override;
    // Mutes or unmutes, remembers the choice and (un)plays the match's music.
    void ToggleSound();
    // The game's instruction cards, shown a moment after the dialog closed.
    Engine::Task<void> ShowGameCards();
    GameManager* Manager() const { return gameManager.Get(); }

private:
    void ExitGame();

    Engine::Ref<GameManager> gameManager;
    std::optional<std::string> backgroundMusic;
    std::shared_ptr<Quorvel::Common::Services::IAssetService> assetService;
    std::shared_ptr<Quorvel::Common::Views::DialogManager> dialogManager;
    Engine::Subscription toggled;
    bool exitRequested = false;
    Quorvel::Common::Utils::Logger logger{std::string("InGameOptionsDialog")};
};

}  // namespace Quorvel::Games::Common
