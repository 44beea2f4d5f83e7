#pragma once
// GameRunner: the session object of one match. Made from
// StateData::ActiveGameData, it becomes the active runner and the logger's
// error handler (so every plain error line of a running match reaches crash
// reporting as an exception), and files the match's crash-report keys.
// The match engine hands the match's result back through LeaveGame, which
// returns the app to the shell.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "src/Shared/Navigation/GameExitTransitionData.h"
#include "src/Shared/Networking/Records/GameStatus.h"
#include "src/Shared/Networking/Records/IGameData.h"
#include "src/Shared/Networking/Records/UserPlaySessionType.h"
#include "src/Shared/Utils/ILogErrorHandler.h"

namespace Quorvel::Games::Common {

class GameRunner : public Quorvel::Common::Utils::ILogErrorHandler {
public:
    GameRunner();
    ~GameRunner() override;

    // The runner of the prepared or running match; null when there is none.
    static std::shared_ptr<GameRunner>& ActiveGameRunner();
    // Makes a runner from StateData::ActiveGameData and makes it active.
    static std::shared_ptr<GameRunner> Create();

    void HandleLoggedError(const std::string& message, bool containedException) override;
    // Ends the match's session: the logger's handler, the match's keys and
    // (when it is this one) the active runner go.
    void Leave();

    // Keeps the record as the last loaded one when it has an id.
    void GameDataLoaded(const std::shared_ptr<const Quorvel::Common::Networking::IGameData>& gameData);
    // The last loaded record with an id; null before any.
    const std::shared_ptr<const Quorvel::Common::Networking::IGameData>& GameData() const { return gameData; }

    // Hands the match's result to the shell: unloads the match's mock data,
    // ends the session (Leave) and unloads the game scene.
    void LeaveGame(const Quorvel::Common::Networking::GameStatus& gameStatus,
                   const std::optional<std::string>& gameId, int level, std::int64_t levelValue,
                   const std::optional<std::string>& status, const std::optional<std::string>& opponentName,
                   const std::optional<std::string>& playerName, bool isBot,
                   const std::optional<std::string>& specialEventId);

    std::optional<std::string> LoadedGameId;
    std::optional<std::string> SessionId;
    Quorvel::Common::Networking::UserPlaySessionType PlaySessionType =
        Quorvel::Common::Networking::UserPlaySessionType::unknown;
    int WaitingForRoundNumber = 1;

private:
    std::shared_ptr<const Quorvel::Common::Networking::IGameData> gameData;
};

}  // namespace Quorvel::Games::Common
