#pragma once
// What the offline mock server reads of the running app: the last user's
// name, the device id and the round the running match waits for.

#include "src/Shared/Networking/MockData/IMockDataContext.h"

namespace Quorvel::Shell {

class StateMockDataContext final : public Common::Networking::MockData::IMockDataContext {
public:
    std::optional<std::string> LastUsername() const override;
    std::optional<std::string> DeviceId() const override;
    std::optional<int> WaitingForRoundNumber() const override;
};

}  // namespace Quorvel::Shell
