#pragma once
// The server's answer to spending a spin item: the new user record, and
// beside it ("awardedTokens") the prize that this very spin paid out. The
// prize is read from the answer rather than worked out from the change of
// balance, which also moves for anything else the server credited meanwhile.

#include <cstdint>
#include <optional>

#include "src/Shared/Networking/Records/NWUser.h"

namespace Quorvel::Common::Components {

struct SpinAwardReply : Networking::NWUser {
    void FromJson(const boost::json::value* jsonData) override;
    void ResetState() override;

    // Absent when the server did not say.
    std::optional<std::int64_t> AwardedTokens;
};

}  // namespace Quorvel::Common::Components
