#pragma once
// GameRunner: the session object of one match. Made from
// StateData::ActiveGameData, it becomes the active runner and the logger's
// error handler (so every plain error line of a running match reaches crash
// reporting as an exception), and files the match's crash-report keys.
// The match engine itself (states, rounds, server calls) is not built yet.

#include <memory>
#include <optional>
#include <string>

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

    std::optional<std::string> LoadedGameId;
    std::optional<std::string> SessionId;
    Quorvel::Common::Networking::UserPlaySessionType PlaySessionType =
        Quorvel::Common::Networking::UserPlaySessionType::unknown;
    int WaitingForRoundNumber = 1;
};

}  // namespace Quorvel::Games::Common
