/*
 * Answers the mock server's questions by reading the app's live state at the moment of the call;
 * nothing is cached here.
 */
#include "src/Shell/StateMockDataContext.h"

#include "src/Games/Shared/GameRunner.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Services/StateData.h"

namespace Quorvel::Shell {

std::optional<std::string> StateMockDataContext::LastUsername() const {
    return Common::StateData::LastUser().Username;
}

std::optional<std::string> StateMockDataContext::DeviceId() const {
    return Common::QuorvelClientInfo::DeviceId();
}

std::optional<int> StateMockDataContext::WaitingForRoundNumber() const {
    // Without an active runner the answer is nullopt, not round 0.
    if (auto& runner = Games::Common::GameRunner::ActiveGameRunner()) return runner->WaitingForRoundNumber;
    return std::nullopt;
}

}  // namespace Quorvel::Shell
