#pragma once
// The server's answer to spending a spin item: the new user record, and
// beside it ("awardedTokens") the prize that this very spin paid out. The
// prize is read from the answer rather than worked out from the change of
// balance, which also moves for anything else the server credited meanwhile.

#include <cstdint>
#include <optional>

#include "src/Shared/Networking/Records/NWUser.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Components {

struct SpinAwardReply : Networking::NWUser {
    void FromJson(const boost::json::value* jsonData) override;
    void ResetState() override;

    // The prize this answer pays: the award it names, else the rise of the
    // account since `accountBefore`. A spin never takes money away, so an
    // answer with an award below zero, an account below zero, or (naming no
    // award) an account that fell is not a spin's answer: it throws
    // BadSpinReply, and nothing of it is to be shown or kept.
    std::int64_t PrizeSince(std::int64_t accountBefore) const;

    // Absent when the server did not say.
    std::optional<std::int64_t> AwardedTokens;
};

// An answer to a spin that no sound server gives.
class BadSpinReply : public QuorvelException {
public:
    explicit BadSpinReply(std::string reason) : QuorvelException("Refused the spin's answer: " + std::move(reason)) {}
};

}  // namespace Quorvel::Common::Components
