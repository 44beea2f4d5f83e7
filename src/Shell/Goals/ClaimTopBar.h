#pragma once
// What a goal claim's answer shows on the shell's top bar: the balances count
// up to the answer's accounts, XP and rank follow when an XP prize was
// awarded, and the player's record is read again alongside; the record read
// replaces the last user once all of it is done.

#include <string>

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Shell::Goals {

// A claim's answer with figures no sound server sends: nothing of it is
// shown or kept.
class BadClaimAnswer : public Common::QuorvelException {
public:
    explicit BadClaimAnswer(std::string reason)
        : QuorvelException("Refused the claim's answer: " + std::move(reason)) {}
};

// Throws BadClaimAnswer when the answer carries a negative account or a
// negative prize amount (an absent account is fine: it is not shown).
void CheckClaimAnswer(const Common::Networking::NWUserObjectives& answer);

Engine::Task<void> ShowClaimOnTopBar(Common::Networking::NWUserObjectives objectives);

}  // namespace Quorvel::Shell::Goals
