/*
 * Keeps the user, the tower, recorded exceptions and two events in one private store, while the
 * rest of the state sits in public static fields. A new user record first passes an age check,
 * then its comparison with the held one sets the signals, which stay set until ResetRankUpSignals
 * or a clear. Storing a tower also rebuilds the flat level list, and the level limits combine user
 * and tower at each call. Nothing here takes a lock, so callers must keep their accesses in order.
 */
#include "src/Shared/Services/StateData.h"

#include <algorithm>

#include "src/Shared/Networking/ReplyOrder.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IEventDispatchService.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Utils/CurrencyUtils.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common {
namespace {

using Networking::NWTowerData;
using Networking::NWUser;

struct Store {
    NWUser lastUser{};
    NWTowerData tower{};
    std::vector<Networking::LevelData> flattened;
    // Absent until the first record or clear; HasRecordedException treats absent and empty alike.
    std::optional<std::vector<std::exception_ptr>> recorded;
    Engine::Event<const NWUser&, const NWUser&> onLastUserChange;
    Engine::Event<> onUserSessionsUpdated;
};

// Built on first use, so code that runs during static initialization can already reach it.
Store& S() {
    static Store s;
    return s;
}

// Counts the unlocked entries only. SetLastUser checks that both lists are present before it
// compares two counts, so a swap of one unlocked game for another raises no signal.
int UnlockedGames(const NWUser& u) {
    int n = 0;
    for (const auto& entry : u.AvailableGames) n += entry.second.IsUnlocked ? 1 : 0;
    return n;
}

// Two absent names are equal; an absent name and an empty one differ.
bool SameName(const std::optional<std::string>& a, const std::optional<std::string>& b) {
    return a == b;
}

const Utils::Logger& Log() {
    static const Utils::Logger log(std::string("StateData"));
    return log;
}

}  // namespace

const NWUser& StateData::LastUser() {
    return S().lastUser;
}

// Works in a fixed order: age check, signals, change event, store, bus event, push token. Handlers
// of the change event therefore find the signals already updated while LastUser still gives the
// old record.
void StateData::SetLastUser(NWUser user) {
    // Two reads of the user can cross on the way back: a reply to a request
    // sent before the held record was asked for is older than it, and would
    // take the player's balance back.
    const auto held = S().lastUser.AskedAt;
    // Equal stamps pass. If the last request was 9, a record made here is stamped 10: a late reply
    // stamped 9 is dropped, and one stamped 10 is stored.
    if (user.AskedAt != 0 && user.AskedAt < held) {
        Log().Info("A user record asked for earlier came back late ({0} < {1}): the newer one stays", user.AskedAt,
                   held);
        return;
    }
    // A record made here, not read from a reply, is newer than every request
    // sent so far.
    if (user.AskedAt == 0) user.AskedAt = Networking::ReplyOrder::LastAsked() + 1;
    // A copy, because the old record is still needed for the comparisons and the event.
    NWUser old = S().lastUser;
    // A held value of -1 means nothing is known yet, so the first real record raises neither the
    // rank nor the level signal.
    if (old.Rank != -1 && old.Rank != user.Rank) HasRankedUp = true;
    if (old.MaxLevelUnlocked != -1 && old.MaxLevelUnlocked < user.MaxLevelUnlocked)
        IsTowerLevelUnlocked = true;
    if (old.AvailableGames && user.AvailableGames && UnlockedGames(old) < UnlockedGames(user)) {
        IsMinigameUnlocked = true;
    }
    // LastRank and LastXpNormalized keep the point the player came from. The first known XP has no
    // earlier point and serves as its own start. Later, going from rank 3 to rank 4 with changed
    // XP leaves LastRank at 3; unchanged XP leaves both values alone.
    if (old.Xp == -1) {
        if (user.Xp != -1) {
            LastRank = user.Rank;
            LastXpNormalized = user.XpNormalized();
        }
    } else if (old.Xp != user.Xp) {
        LastRank = old.Rank;
        LastXpNormalized = old.XpNormalized();
    }
    // Has to be worked out before the store below, which replaces the old name. A missing or empty
    // name never counts as new.
    bool isNew = user.Username && !user.Username->empty() && !SameName(user.Username, old.Username);
    S().onLastUserChange.Invoke(old, user);
    S().lastUser = user;
    // Dispatched after the store, so a listener that reads LastUser gets the same record as the
    // event carries. Without a bus this step is skipped.
    if (auto bus = Services::ServiceLocator::Get<Services::IEventDispatchService>()) {
        Services::Events::UserDataUpdated e;
        e.User = user;
        e.IsNewUser = isNew;
        bus->Dispatch(e);
    }
    // The token is asked for only when the name changes, not on each refresh of the same user.
    if (isNew) {
        if (auto push = Services::ServiceLocator::Get<Services::IPushNoteService>()) push->RetrieveToken();
    }
}

const NWTowerData& StateData::TowerData() {
    return S().tower;
}

// Replaces the tower and its flat list together. Levels keep stage order: stages of 3 and 2 levels
// fill indexes 0 to 2 and 3 to 4. The list is refilled in place, so iterators and element
// references taken earlier become invalid.
void StateData::SetTowerData(NWTowerData tower) {
    S().tower = tower;
    auto& flat = S().flattened;
    flat.clear();
    for (const auto& stage : tower.TowerStages) {
        for (const auto& level : stage) flat.push_back(level);
    }
}

const std::vector<Networking::LevelData>& StateData::FlattendLevelData() {
    return S().flattened;
}

Engine::Event<const NWUser&, const NWUser&>& StateData::OnLastUserChange() {
    return S().onLastUserChange;
}
Engine::Event<>& StateData::OnUserSessionsUpdated() {
    return S().onUserSessionsUpdated;
}

// The training check reads the rank and the graduation rank each time it is called, so it follows
// later changes of either.
void StateData::Init() {
    DidBootstrapApp = false;
    // The localized currency texts show "TRAINING" while the last user's rank
    // is below the app data's graduation rank.
    Utils::CurrencyUtils::SetTrainingCheck([] { return LastUser().Rank < AppData.FtueGraduationRank; });
    // The user, tower, cash-out and charity data and the signals, as an unload
    // clears them; then what only a new process starts without.
    ClearAppData();
    AppData = {};
    AppData.ResetState();
    ApplicationError = Common::ApplicationError::None;
}

// The blank user goes through SetLastUser, so listeners hear of the clearing. AppData,
// PreGameAccount and the recorded exceptions are left as they are.
void StateData::ClearAppData() {
    NWUser user{};
    user.ResetState();
    SetLastUser(user);
    NWTowerData tower{};
    tower.ResetState();
    SetTowerData(tower);
    CashoutData = {};
    CashoutData.ResetState();
    CharityData = {};
    CharityData.ResetState();
    HasOpenedSurgePushNoteWidget = false;
    // These resets must follow SetLastUser, which compares the blank user with the old one and may
    // set the very same fields.
    LastRank = -1;
    LastXpNormalized = -1;
    HasRankedUp = false;
    IsMinigameUnlocked = false;
    IsTowerLevelUnlocked = false;
}

int StateData::GetMaxLevelUnlocked() {
    return GetMaxLevelUnlocked(LastUser());
}
// The tower caps the user's progress: level 12 unlocked in a tower that offers 10 gives 10.
int StateData::GetMaxLevelUnlocked(const NWUser& user) {
    return std::min(user.MaxLevelUnlocked, TowerData().MaxLevelAvailable);
}
int StateData::GetMaxLevelAvailable() {
    return GetMaxLevelAvailable(LastUser());
}
// The lowest of three limits: 8 to play, 12 unlocked and 10 in the tower give 8.
int StateData::GetMaxLevelAvailable(const NWUser& user) {
    return std::min(user.MaxLevelToPlay, GetMaxLevelUnlocked(user));
}

// Moves the starting point up to the current user, so a later comparison shows no progress until
// the XP changes again.
void StateData::ResetLastXp() {
    LastXpNormalized = LastUser().XpNormalized();
    LastRank = LastUser().Rank;
}

void StateData::ResetRankUpSignals() {
    HasRankedUp = false;
    IsMinigameUnlocked = false;
    IsTowerLevelUnlocked = false;
}

void StateData::UpdateUserSessions() {
    S().onUserSessionsUpdated.Invoke();
}

void StateData::RecordException(std::exception_ptr e) {
    auto& r = S().recorded;
    if (!r) r.emplace();
    r->push_back(std::move(e));
}

bool StateData::HasRecordedException() {
    return S().recorded && !S().recorded->empty();
}

// Gives null for a negative index, one past the end or an absent list. The sign is tested before
// the cast, which would turn -1 into a huge index.
std::exception_ptr StateData::GetRecordedException(int index) {
    auto& r = S().recorded;
    if (!r || index < 0 || static_cast<std::size_t>(index) >= r->size()) return nullptr;
    return (*r)[static_cast<std::size_t>(index)];
}

// Writes to the store directly instead of through SetLastUser. Subscribers of both events stay
// registered.
void StateData::ResetForTests() {
    auto& s = S();
    s.lastUser = NWUser{};
    s.tower = NWTowerData{};
    s.flattened.clear();
    s.recorded.reset();
    DidBootstrapApp = false;
    ActiveGameData.reset();
    AppData = {};
    CashoutData = {};
    CharityData = {};
    ApplicationError = Common::ApplicationError::None;
    HasRankedUp = false;
    IsTowerLevelUnlocked = false;
    IsMinigameUnlocked = false;
    LastXpNormalized = -1;
    LastRank = -1;
    PreGameAccount = -1;
    HasOpenedSurgePushNoteWidget = false;
}

void StateData::ClearRecordedExceptions() {
    auto& r = S().recorded;
    if (!r) r.emplace();
    r->clear();
}

}  // namespace Quorvel::Common
