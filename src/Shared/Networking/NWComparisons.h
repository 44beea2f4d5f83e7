#pragma once
// Tells newer server data from older by its timestamp.

#include "engine/core/DateTime.h"
#include "src/Shared/Networking/NWNulls.h"

namespace Quorvel::Common::Networking {

struct NWComparisons {
    // A missing new timestamp is never newer; anything is newer than a missing
    // old one; otherwise strictly later wins (equal instants are not newer).
    static bool CompareTimestamps(Engine::DateTime newTs, Engine::DateTime oldTs) {
        if (NWNulls::IsNull(newTs)) return false;
        if (NWNulls::IsNull(oldTs)) return true;
        return newTs > oldTs;
    }
};

}  // namespace Quorvel::Common::Networking
