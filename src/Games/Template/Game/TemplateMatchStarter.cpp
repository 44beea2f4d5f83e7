/*
 * Requests a bots-only match, stores the answer and navigates to the game's scene. Start stores
 * the user from the reply, looks up the session in it, and sets the active game data before
 * navigation, so the scene can find its match. Begin spawns Start for callers that do not wait and
 * drops its result.
 */
#include "src/Games/Template/Game/TemplateMatchStarter.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/NWMatchRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Games::TemplateGame {

namespace Net = ::Quorvel::Common::Networking;
using ::Quorvel::Common::Navigator;
using ::Quorvel::Common::StateData;

Engine::Task<bool> TemplateMatchStarter::Start(Net::UserPlaySessionType type, std::string gameType) {
    auto api = ::Quorvel::Common::Services::ServiceLocator::Get<Net::INetworkApi>();
    if (!api) {
        Engine::Log::Error("Template match: no request pipeline is bound.");
        co_return false;
    }
    Net::NWMatchRequest ask{};
    ask.ResetState();
    ask.PlaySessionType = type;
    ask.GameType = gameType;
    ask.BotsOnly = true;
    std::optional<Net::NWRequestMatchResult> reply;
    try {
        reply = co_await api->ExecuteRequest(std::make_shared<Net::Requests::RequestMatchRequest>(ask));
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation travels on to the caller instead of becoming false, so it is not mistaken
        // for a refused match; this handler has to stand before the general one.
        throw;
    } catch (const std::exception& e) {
        Engine::Log::Exception(e, "Template match request");
        co_return false;
    }
    StateData::SetLastUser(reply->User);
    const Net::NWUser::PlaySession* session = nullptr;
    // The pointer refers into the reply, which lives in this coroutine until it ends. If an id
    // appears twice, the last session wins.
    for (const auto& s : reply->User.Sessions)
        if (s.Id == reply->SessionId) session = &s;
    if (!session || !session->Game) {
        Engine::Log::Error("Template match: the server's reply names no game for its session.");
        co_return false;
    }
    auto active = std::make_shared<Net::ActiveGameData>();
    active->SessionId = reply->SessionId;
    active->LoadedGameId = session->Game;
    active->GameType = gameType;
    active->PlaySessionType = type;
    StateData::ActiveGameData = active;
    co_await Navigator::GoToGame(gameType, nullptr);
    co_return true;
}

void TemplateMatchStarter::Begin(Net::UserPlaySessionType type, std::string gameType) {
    // The values go in as parameters, which the coroutine keeps for itself; captures would be lost
    // with the temporary lambda at the end of this statement.
    Engine::Spawn([](Net::UserPlaySessionType t, std::string game) -> Engine::Task<void> {
        co_await Start(t, std::move(game));
    }(type, std::move(gameType)));
}

}  // namespace Quorvel::Games::TemplateGame
