/*
 * Exercises the static StateData: what changes when a new user record replaces the last one, what
 * clearing removes, and how currency texts depend on the current user. SetLastUser compares the
 * incoming record with the stored one, sets the rank and tower signals, publishes UserDataUpdated
 * and, for a new user, asks for the push token. The fixture binds a real event dispatcher and a
 * counting push service first, because these effects are observed through ServiceLocator.
 * StateData outlives each test, so Init starts every one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/TestHost.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/CurrencyService.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/Events.h"
#include "src/Shared/Services/IPushNoteService.h"
#include "src/Shared/Services/StateData.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Quorvel::Common::Networking::NWUser;

namespace {

// Only RetrieveToken is counted; the other calls give fixed answers.
struct PushProbe final : IPushNoteService {
    int retrieved = 0;
    Engine::Task<bool> HasNativePromptAppeared() override { co_return true; }
    Engine::Task<bool> IsAuthorized() override { co_return true; }
    Engine::Task<bool> IsDenied() override { co_return false; }
    void Init() override {}
    Engine::Task<bool> TryShowPushPrompt(std::string, std::string) override { co_return true; }
    Engine::Task<void> TryShowNativePrompt() override { co_return; }
    void RetrieveToken() override { ++retrieved; }
    Engine::Task<void> UpdateNotificationSettings() override { co_return; }
    Engine::Task<void> RequestNativePrompt() override { co_return; }
};

// Keeps copies of the events in order, so a test can look at each one after the call that raised
// it.
struct Published {
    std::vector<Events::UserDataUpdated> events;
    void On(const Events::UserDataUpdated& e) { events.push_back(e); }
};

struct StateFixture : ::testing::Test {
    Engine::TestHost host;
    std::shared_ptr<PushProbe> push = std::make_shared<PushProbe>();
    std::shared_ptr<Published> published = std::make_shared<Published>();
    // The order matters: old bindings go first, the services and the listener are in place before
    // Init, and events from the setup are dropped last so that tests count from zero.
    StateFixture() {
        ServiceLocator::Clear();
        ServiceLocator::Bind<IEventDispatchService>(
            std::static_pointer_cast<IEventDispatchService>(std::make_shared<EventDispatchService>()));
        ServiceLocator::Bind<IPushNoteService>(std::static_pointer_cast<IPushNoteService>(push));
        ServiceLocator::Get<IEventDispatchService>()->AddListener(
            EventHandler<Events::UserDataUpdated>::Of(published, &Published::On));
        StateData::Init();
        published->events.clear();
    }
    ~StateFixture() override { ServiceLocator::Clear(); }

    // Ranks run from 0 to 100 xp here, so normalized xp is simply xp / 100: 40 gives 0.4. A null
    // name leaves Username as ResetState set it.
    static NWUser User(const char* name, int rank, int xp, int maxLevelUnlocked = 1) {
        NWUser u{};
        u.ResetState();
        if (name) u.Username = name;
        u.Rank = rank;
        u.Xp = xp;
        u.CurrentRankXp = 0;
        u.NextRankXp = 100;
        u.MaxLevelUnlocked = maxLevelUnlocked;
        return u;
    }
};

}  // namespace

TEST_F(StateFixture, FirstUserAfterInitTakesXpFromTheNewUserAndSetsNoFlags) {
    // There is no earlier user to compare with, so LastRank and the normalized xp come from this
    // record and no signal is raised.
    StateData::SetLastUser(User("ann", 3, 40));
    EXPECT_FALSE(StateData::HasRankedUp);
    EXPECT_FALSE(StateData::IsTowerLevelUnlocked);
    EXPECT_FALSE(StateData::IsMinigameUnlocked);
    EXPECT_EQ(StateData::LastRank, 3);
    EXPECT_FLOAT_EQ(StateData::LastXpNormalized, 0.4f);
    ASSERT_EQ(published->events.size(), 1u);
    EXPECT_TRUE(published->events[0].IsNewUser);
    EXPECT_EQ(push->retrieved, 1);
}

TEST_F(StateFixture, SignalsFollowTheRulesOfChange) {
    struct Case {
        const char* what;
        NWUser before, after;
        bool rankedUp, towerUnlocked;
        int lastRank;
    };
    // Any change of rank sets HasRankedUp, downwards too, and LastRank ends as the rank before the
    // change. The tower signal needs a higher level than before: 2 to 3 sets it, 3 to 3 and 4 to 2
    // do not.
    const Case cases[] = {
        {"rank up with new xp", User("a", 3, 40, 2), User("a", 4, 60, 3), true, true, 3},
        {"rank down counts too", User("a", 4, 60, 3), User("a", 3, 50, 3), true, false, 4},
        {"same xp keeps last xp even with a new rank", User("a", 3, 40, 2), User("a", 4, 40, 2), true, false,
         3},
        {"lower tower level is no unlock", User("a", 3, 40, 4), User("a", 3, 41, 2), false, false, 3},
    };
    for (const auto& c : cases) {
        // Makes c.before a first user again, so nothing from the previous case is compared with
        // it.
        StateData::Init();
        StateData::SetLastUser(c.before);
        // Signals and LastRank are put in a known state, so the checks see only the effect of the
        // second record.
        StateData::ResetRankUpSignals();
        StateData::LastRank = c.before.Rank;
        StateData::SetLastUser(c.after);
        EXPECT_EQ(StateData::HasRankedUp, c.rankedUp) << c.what;
        EXPECT_EQ(StateData::IsTowerLevelUnlocked, c.towerUnlocked) << c.what;
        EXPECT_EQ(StateData::LastRank, c.lastRank) << c.what;
    }
}

TEST_F(StateFixture, SameUserAgainIsNotNewAndTheChangeEventSeesBothRecords) {
    StateData::SetLastUser(User("ann", 3, 40));
    std::vector<std::pair<std::string, std::string>> seen;
    auto sub = StateData::OnLastUserChange().Add([&](const NWUser& o, const NWUser& n) {
        seen.emplace_back(o.Username.value_or(""), n.Username.value_or(""));
        // Raised before the store: the stored record is still the old one.
        EXPECT_EQ(StateData::LastUser().Username, o.Username);
    });
    // The name is the same and only the xp differs, so an event is still published but IsNewUser
    // is false and no second push token is requested.
    StateData::SetLastUser(User("ann", 3, 45));
    ASSERT_EQ(published->events.size(), 2u);
    EXPECT_FALSE(published->events[1].IsNewUser);
    EXPECT_EQ(push->retrieved, 1);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"ann", "ann"}}));
}

TEST_F(StateFixture, ClearAppDataKeepsAppDataAndEmptiesTheTower) {
    StateData::AppData.TosLink = "https://example.org/tos";
    Quorvel::List<Quorvel::List<Networking::LevelData>> stages;
    // Stages of two and one levels flatten to three entries.
    stages.Add(Quorvel::List<Networking::LevelData>{Networking::LevelData{}, Networking::LevelData{}});
    stages.Add(Quorvel::List<Networking::LevelData>{Networking::LevelData{}});
    Networking::NWTowerData tower{};
    tower.ResetState();
    tower.TowerStages = stages;
    tower.MaxLevelAvailable = 5;
    StateData::SetTowerData(tower);
    EXPECT_EQ(StateData::FlattendLevelData().size(), 3u);
    // The user has unlocked level 9 but the tower offers 5, and the lower number is returned.
    StateData::SetLastUser(User("ann", 3, 40, 9));
    EXPECT_EQ(StateData::GetMaxLevelUnlocked(), 5);
    StateData::ClearAppData();
    EXPECT_EQ(StateData::AppData.TosLink, std::optional<std::string>("https://example.org/tos"));
    EXPECT_TRUE(StateData::FlattendLevelData().empty());
    // With the tower cleared, the result is -1 instead of a level.
    EXPECT_EQ(StateData::GetMaxLevelUnlocked(), -1);
    EXPECT_FALSE(StateData::LastUser().Username);
}

TEST_F(StateFixture, RecordedExceptions) {
    // The list is static, so it is emptied before counting.
    StateData::ClearRecordedExceptions();
    EXPECT_FALSE(StateData::HasRecordedException());
    EXPECT_EQ(StateData::GetRecordedException(0), nullptr);
    StateData::RecordException(std::make_exception_ptr(std::runtime_error("first")));
    StateData::RecordException(std::make_exception_ptr(std::runtime_error("second")));
    EXPECT_TRUE(StateData::HasRecordedException());
    EXPECT_NE(StateData::GetRecordedException(1), nullptr);
    // Two entries occupy indexes 0 and 1; an index past the end gives null and does not throw.
    EXPECT_EQ(StateData::GetRecordedException(2), nullptr);
    StateData::ClearRecordedExceptions();
    EXPECT_FALSE(StateData::HasRecordedException());
}

// The localized currency texts read the global state through the check that
// Init installs: a user below the graduation rank sees "TRAINING".
TEST_F(StateFixture, LocalizedAmountsShowTrainingBelowTheGraduationRank) {
    CurrencyService currency;
    StateData::AppData.FtueGraduationRank = 3;
    // Rank 2 is below 3 and shows TRAINING whatever the amount, unless it is a special event,
    // which takes precedence. Rank 3 has graduated, so a zero amount reads FOR FUN.
    struct Case {
        int rank;
        bool isSpecialEvent;
        std::int64_t amount;
        const char* expected;
    } cases[] = {
        {2, false, 0, "TRAINING"}, {2, false, 500, "TRAINING"}, {2, true, 500, "EVENT"},
        {3, false, 0, "FOR FUN"},  {4, false, 0, "FOR FUN"},
    };
    for (const auto& c : cases) {
        // Must precede the calls, since the service takes the rank from the global user and not
        // from an argument.
        StateData::SetLastUser(User("ann", c.rank, 40));
        EXPECT_EQ(currency.ToLocalizedPrimary(c.amount, c.isSpecialEvent), c.expected) << "rank " << c.rank;
        EXPECT_EQ(currency.ToLocalizedUsd(c.amount, c.isSpecialEvent), c.expected) << "rank " << c.rank;
    }
    // A graduated user with a nonzero amount gets the real number, with its sprite and grouped
    // digits.
    StateData::SetLastUser(User("ann", 5, 40));
    EXPECT_EQ(currency.ToLocalizedPrimary(1234), Utils::CurrencyUtils::TOKEN_SPRITE + "1,234");
}
