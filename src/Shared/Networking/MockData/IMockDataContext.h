#pragma once
// IMockDataContext: what the mock server reads of the running app at every
// lookup: the user name of the last stored user record and this device's id
// (for the "#UNAME#" and "#DEVICE_ID#" placeholders), and the round that the
// active match waits for (no value when no match is loaded).
//
// Start-up installs the app's context with MockDataContext::Set; until then
// (and in tests that set none) every value is absent.

#include <memory>
#include <optional>
#include <string>

namespace Quorvel::Common::Networking::MockData {

class IMockDataContext {
public:
    virtual ~IMockDataContext() = default;
    virtual std::optional<std::string> LastUsername() const = 0;
    virtual std::optional<std::string> DeviceId() const = 0;
    virtual std::optional<int> WaitingForRoundNumber() const = 0;
};

class MockDataContext {
public:
    MockDataContext() = delete;
    static void Set(std::shared_ptr<IMockDataContext> context);
    static const IMockDataContext& Current();
};

}  // namespace Quorvel::Common::Networking::MockData
