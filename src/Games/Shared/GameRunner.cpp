/*
 * Ties a match to three pieces of process-wide state, namely the active runner slot, the logger's
 * error handler and the Game category of the metadata, and releases them when the match ends.
 * Create sets up all three. LeaveGame packs the result into a transition, clears dialogs and
 * screens, calls Leave to release the bindings and only then asks the navigator to unload the
 * game. The slot may hold the last reference to the runner, so both leaving methods keep a local
 * copy while they work.
 */
#include "src/Games/Shared/GameRunner.h"

#include "engine/core/Log.h"
#include "src/Shared/Analytics/MetaDataService.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/EnumTraits.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/GamePlayException.h"
#include "src/Shared/Utils/Logger.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::StateData;
using Quorvel::Common::Analytics::MetaDataCategory;
using Quorvel::Common::Analytics::MetaDataService;

std::shared_ptr<GameRunner>& GameRunner::ActiveGameRunner() {
    static std::shared_ptr<GameRunner> active;
    return active;
}

// Without ActiveGameData the ids stay empty and the session type stays unknown, yet the handler
// and the metadata are still set.
GameRunner::GameRunner() {
    if (auto& data = StateData::ActiveGameData) {
        LoadedGameId = data->LoadedGameId;
        SessionId = data->SessionId;
        PlaySessionType = data->PlaySessionType;
    }
    // This is a raw pointer without ownership, so Leave or the destructor has to take it back
    // before the object is gone.
    Quorvel::Common::Utils::Logger::ActiveLogErrorHandler = this;
    if (auto meta = Quorvel::Common::Services::ServiceLocator::Get<MetaDataService>()) {
        meta->AddMetaData("GameId", LoadedGameId, MetaDataCategory::Game);
        meta->AddMetaData("SessionId", SessionId, MetaDataCategory::Game);
        meta->AddMetaData("PlaySessionType", Quorvel::Common::Networking::EnumToString(PlaySessionType),
                          MetaDataCategory::Game);
    }
}

GameRunner::~GameRunner() {
    // Another runner may have registered itself since, and its registration must survive the end
    // of this one.
    if (Quorvel::Common::Utils::Logger::ActiveLogErrorHandler == this) {
        Quorvel::Common::Utils::Logger::ActiveLogErrorHandler = nullptr;
    }
}

std::shared_ptr<GameRunner> GameRunner::Create() {
    auto runner = std::make_shared<GameRunner>();
    // The new runner has already registered as handler in its constructor. If this assignment
    // destroys the previous runner, its destructor finds a different handler and leaves it alone.
    ActiveGameRunner() = runner;
    return runner;
}

void GameRunner::HandleLoggedError(const std::string& message, bool containedException) {
    if (containedException) return;
    Engine::Log::Exception(Quorvel::Common::Utils::GamePlayException(message));
}

void GameRunner::Leave() {
    if (Quorvel::Common::Utils::Logger::ActiveLogErrorHandler == this) {
        Quorvel::Common::Utils::Logger::ActiveLogErrorHandler = nullptr;
    }
    if (auto meta = Quorvel::Common::Services::ServiceLocator::Get<MetaDataService>()) {
        meta->ClearCategory(MetaDataCategory::Game);
    }
    // No longer the running match (kept alive to the end of this call).
    std::shared_ptr<GameRunner> self = ActiveGameRunner();
    // The slot is emptied only when it holds this runner, so a late Leave cannot drop a successor.
    if (self.get() == this) ActiveGameRunner().reset();
}

}  // namespace Quorvel::Games::Common

namespace Quorvel::Games::Common {

void GameRunner::GameDataLoaded(const std::shared_ptr<const Quorvel::Common::Networking::IGameData>& data) {
    if (!data) return;
    auto id = data->GetId();
    // A null record, or one with a missing or empty id, leaves the earlier record in place.
    if (id && !id->empty()) gameData = data;
}

void GameRunner::LeaveGame(const Quorvel::Common::Networking::GameStatus& gameStatus,
                           const std::optional<std::string>& gameId, int level, std::int64_t levelValue,
                           const std::optional<std::string>& status,
                           const std::optional<std::string>& opponentName,
                           const std::optional<std::string>& playerName, bool isBot,
                           const std::optional<std::string>& specialEventId) {
    // Keeps this runner alive through the hand-over (Leave drops the active one).
    std::shared_ptr<GameRunner> self = ActiveGameRunner();
    if (auto mocks = Quorvel::Common::Services::ServiceLocator::Get<
            Quorvel::Common::Networking::MockData::MockDataService>()) {
        // The mock data is keyed by the id the runner was made with, not by the gameId argument.
        mocks->UnloadMockData(LoadedGameId);
    }
    auto exit = std::make_shared<GameExitTransitionData>();
    exit->GameId = gameId.value_or("");
    exit->GameStatus = gameStatus;
    exit->Level = level;
    exit->LevelValue = levelValue;
    exit->PlayStatus = status.value_or("");
    exit->OpponentName = opponentName.value_or("");
    exit->PlayerName = playerName.value_or("");
    exit->IsBotOpponent = isBot;
    exit->PlaySessionType = PlaySessionType;
    exit->EndGameStatus = ParseEndGameStatus(gameStatus.WinStatus.value_or(""));
    exit->SpecialEventId = specialEventId.value_or("");
    auto transition = std::make_shared<Quorvel::Shell::ShellTransitionData>();
    transition->GameExitTransitionData = exit;
    if (auto dialogs =
            Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Views::DialogManager>())
        dialogs->Clear();
    if (auto screens =
            Quorvel::Common::Services::ServiceLocator::Get<Quorvel::Common::Views::ScreenManager>())
        screens->Clear();
    // Releasing the session before the unload means that errors logged while the game goes down no
    // longer reach this runner, and ActiveGameRunner no longer returns it.
    Leave();
    Quorvel::Common::Navigator::UnloadGame(transition);
}

}  // namespace Quorvel::Games::Common
