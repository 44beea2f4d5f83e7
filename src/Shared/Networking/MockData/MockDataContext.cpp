/*
 * Holds the one process-wide context that mock lookups read through Current. The slot starts with
 * a context whose values are all absent, and Set puts that back when given null, so Current can
 * dereference without a check.
 */
#include "src/Shared/Networking/MockData/IMockDataContext.h"

namespace Quorvel::Common::Networking::MockData {

namespace {
class EmptyContext final : public IMockDataContext {
public:
    std::optional<std::string> LastUsername() const override { return std::nullopt; }
    std::optional<std::string> DeviceId() const override { return std::nullopt; }
    std::optional<int> WaitingForRoundNumber() const override { return std::nullopt; }
};

std::shared_ptr<IMockDataContext>& Slot() {
    // A function-local static is built on first use, so the slot exists even when called during
    // another file's static initialization.
    static std::shared_ptr<IMockDataContext> slot = std::make_shared<EmptyContext>();
    return slot;
}
}  // namespace

void MockDataContext::Set(std::shared_ptr<IMockDataContext> context) {
    Slot() = context ? std::move(context) : std::make_shared<EmptyContext>();
}

const IMockDataContext& MockDataContext::Current() {
    return *Slot();
}

}  // namespace Quorvel::Common::Networking::MockData
