/*
 * Keeps a local switch for the bot's play and asks the server to follow it. A press flips the
 * switch at once, but the icon changes only when the request succeeds. SetData is the other way
 * in: it takes over the match's own state, and so also corrects the switch after a failed request.
 */
#include "src/Testing/Matches/GameTestOverlay.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "src/Games/Shared/GameManager.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWSetBotDisabledState.h"
#include "src/Shared/Networking/Requests/GameDisableBotRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"

namespace Quorvel::Testing {

using Common::StateData;
using Common::Services::ServiceLocator;

const Common::Utils::Logger GameTestOverlay::logger = Common::Utils::Logger::GetLogger<GameTestOverlay>();

void GameTestOverlay::OnStart() {
    if (_disableBotButton) click = _disableBotButton->OnClick().Add([this] { DisableBotPressed(); });
}

void GameTestOverlay::SetData(const Games::Common::GameManager& gameManager) {
    if (_disableBotButton) _disableBotButton->GetGameObject().SetActive(gameManager.IsBot());
    // During a request the match may still report the old state, which would undo the flip. An
    // equal state returns early as well, leaving the icon as it is.
    if (isUpdating || botPlayDisabled == gameManager.BotPlayDisabled()) return;
    botPlayDisabled = gameManager.BotPlayDisabled();
    ShowIcon();
}

// The icon shows what the next press does, not the present state: with bot play disabled it is the
// enable icon.
void GameTestOverlay::ShowIcon() {
    if (_disableBotButton && _disableBotButton->Target)
        _disableBotButton->Target->SetSprite(botPlayDisabled ? _enableBotIcon : _disableBotIcon);
}

void GameTestOverlay::DisableBotPressed() {
    if (isUpdating) return;
    isUpdating = true;
    // Flipped before the call, so the coroutine is given the wanted state, not the current one.
    botPlayDisabled = !botPlayDisabled;
    Engine::Spawn(SwitchBotPlay(botPlayDisabled), *this);
}

Engine::Task<void> GameTestOverlay::SwitchBotPlay(bool disabled) {
    // Frees the button on every exit, but only after an error dialog has been closed.
    struct ClearsUpdating {
        GameTestOverlay* overlay;
        ~ClearsUpdating() { overlay->isUpdating = false; }
    } clears{this};
    std::exception_ptr failure;
    try {
        auto api = ServiceLocator::Get<Common::Networking::INetworkApi>();
        if (!api) throw std::logic_error("No request pipeline is bound");
        // Stays empty when no game is active; the request is sent all the same.
        std::optional<std::string> gameId;
        if (StateData::ActiveGameData) gameId = StateData::ActiveGameData->LoadedGameId;
        co_await api->ExecuteRequest(std::make_shared<Common::Networking::Requests::GameDisableBotRequest>(
                                         Common::Networking::NWSetBotDisabledState(gameId, disabled,
                                                                                   StateData::LastUser().Phone)),
                                     "DisableBot", __FILE__, __LINE__);
        ShowIcon();
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        logger.Error("Exception changing the bot play state: ", e);
        // The dialog has to wait until after the handler, where co_await is allowed.
        failure = std::current_exception();
    }
    if (failure) {
        if (auto dialogs = ServiceLocator::Get<Common::Views::DialogManager>()) co_await dialogs->ShowError(failure);
    }
}

}  // namespace Quorvel::Testing
