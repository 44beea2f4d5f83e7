#pragma once
// StateData: the process-wide state of the client, in memory only. The user
// record is written only through SetLastUser, which derives the rank, XP and
// unlock signals, raises OnLastUserChange (before storing), then publishes
// Events::UserDataUpdated on the bus (after storing).
//
// Records are value records: reading one gives a copy that shares its lists
// with the stored one, storing one copies it in.

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "src/Shared/ApplicationError.h"
#include "src/Shared/Networking/Records/CharityData.h"
#include "src/Shared/Networking/Records/LevelData.h"
#include "src/Shared/Networking/Records/NWAppData.h"
#include "src/Shared/Networking/Records/NWCashOutStartResponse.h"
#include "src/Shared/Networking/Records/NWTowerData.h"
#include "src/Shared/Networking/Records/NWUser.h"

namespace Quorvel::Common::Networking {
class ActiveGameData;
}

namespace Quorvel::Common {

class StateData {
public:
    StateData() = delete;

    static inline bool DidBootstrapApp = false;

    static const Networking::NWUser& LastUser();
    static void SetLastUser(Networking::NWUser user);
    static const Networking::NWTowerData& TowerData();
    static void SetTowerData(Networking::NWTowerData tower);

    static inline std::shared_ptr<Networking::ActiveGameData> ActiveGameData;
    // (old user, new user), before the new user is stored.
    static Engine::Event<const Networking::NWUser&, const Networking::NWUser&>& OnLastUserChange();
    static Engine::Event<>& OnUserSessionsUpdated();

    static inline Networking::NWAppData AppData{};
    static inline Networking::NWCashOutStartResponse CashoutData{};
    static inline Networking::CharityData CharityData{};
    static inline Common::ApplicationError ApplicationError = Common::ApplicationError::None;
    static inline bool HasRankedUp = false;
    static inline bool IsTowerLevelUnlocked = false;
    static inline bool IsMinigameUnlocked = false;
    static inline float LastXpNormalized = -1;
    static inline int LastRank = -1;
    static inline std::int64_t PreGameAccount = -1;
    static inline bool HasOpenedSurgePushNoteWidget = false;
    static const std::vector<Networking::LevelData>& FlattendLevelData();

    static void Init();
    static void ClearAppData();
    static int GetMaxLevelUnlocked();
    static int GetMaxLevelUnlocked(const Networking::NWUser& user);
    static int GetMaxLevelAvailable();
    static int GetMaxLevelAvailable(const Networking::NWUser& user);
    static void ResetLastXp();
    static void ResetRankUpSignals();
    static void UpdateUserSessions();

    static void RecordException(std::exception_ptr e);
    static bool HasRecordedException();
    static std::exception_ptr GetRecordedException(int index);
    static void ClearRecordedExceptions();

    // Tests: back to the state of a new process, without raising the change
    // events or asking a service.
    static void ResetForTests();
};

}  // namespace Quorvel::Common
