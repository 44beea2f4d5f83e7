#pragma once
// What a goal claim's answer shows on the shell's top bar: the balances count
// up to the answer's accounts, XP and rank follow when an XP prize was
// awarded, and the player's record is read again alongside; the record read
// replaces the last user once all of it is done.

#include "engine/core/Task.h"
#include "src/Shared/Networking/Records/NWUserObjectives.h"

namespace Quorvel::Shell::Goals {

Engine::Task<void> ShowClaimOnTopBar(Common::Networking::NWUserObjectives objectives);

}  // namespace Quorvel::Shell::Goals
