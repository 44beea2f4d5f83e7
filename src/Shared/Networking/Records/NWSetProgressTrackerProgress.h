/*
 * Declares a request body whose three values are set at construction or later, before ToJson
 * writes them.
 */
#pragma once
// A test body setting a goal's progress for a user.

#include <cstdint>
#include <optional>
#include <string>

#include "src/Shared/Networking/INetworkObject.h"

namespace Quorvel::Common::Networking {

struct NWSetProgressTrackerProgress : INetworkObject {
    NWSetProgressTrackerProgress() = default;
    // The two numbers have the same type, so swapping them compiles: (7, 3) means tracker 7 at
    // progress 3, not the other way round.
    NWSetProgressTrackerProgress(std::int32_t trackerId, std::int32_t progress,
                                 std::optional<std::string> phoneNumber) {
        TrackerId = trackerId;
        Progress = progress;
        PhoneNumber = std::move(phoneNumber);
    }

    void FromJson(const boost::json::value* jsonData) override;
    JsonObjectRef ToJson() const override;
    void ResetState() override;

    std::optional<std::string> PhoneNumber;
    std::int32_t TrackerId = 0;
    std::int32_t Progress = 0;
};

}  // namespace Quorvel::Common::Networking
