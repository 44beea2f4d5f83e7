/*
 * Tests how the matchup service sorts a user's play sessions and words their status lines.
 * GetSessions splits challenge sessions into two maps keyed by opponent, one for each side's move.
 * GetLocalizedStatus turns a session, or a finished matchup result, into a short text with its
 * age, and for sessions also says whether the game has expired. The clock is injected and fixed,
 * while the warning windows are read from the shared StateData::AppData, so a test sets them
 * before it asks for a text.
 */
#include <gtest/gtest.h>

#include "src/Shared/Services/Implementations/MatchupService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TimeService.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Engine::DateTime;
using Engine::TimeSpan;
using Networking::GameEndStatus;
using Networking::NWUser;
using Networking::PLAYER_STATUS;
using Networking::UserPlaySessionType;

namespace {

// Session times are set relative to this instant, which the service also gets as its current time,
// so the ages and expiry limits in the tests are exact.
const DateTime NOW = DateTime::FromParts(2024, 3, 1, 12, 0, 0);

class FixedTime : public TimeService {
public:
    DateTime UTCNow() const override { return NOW; }
};

NWUser::PlaySession Session(std::string id, std::string opponent, PLAYER_STATUS status, bool actionRequired,
                            int minutesAgo, UserPlaySessionType type = UserPlaySessionType::challenge) {
    NWUser::PlaySession s;
    s.Id = std::move(id);
    s.Type = type;
    s.Status = status;
    s.ActionRequired = actionRequired;
    // An empty name leaves the optional field unset, which is how the case without an opponent is
    // made.
    if (!opponent.empty()) s.OpponentUsername = std::move(opponent);
    s.GameUpdatedTimestamp = NOW - TimeSpan::FromMinutes(minutesAgo);
    return s;
}

// An opponent who isn't in the map gives an empty list, so a missing row shows up as a failed
// comparison.
std::vector<std::string> Ids(const MatchupService::SessionsByOpponent& row, const std::string& opponent) {
    std::vector<std::string> ids;
    auto it = row.find(opponent);
    if (it == row.end()) return ids;
    for (const auto& s : it->second) ids.push_back(s.Id.value_or(""));
    return ids;
}

struct MatchupFixture : ::testing::Test {
    TestSupport::LogCapture log;
    MatchupService service{std::make_shared<FixedTime>()};
    MatchupFixture() {
        StateData::AppData = {};
        // Both windows are in milliseconds: one hour for received challenges and two hours for
        // games under way.
        StateData::AppData.ChallengeWarning = 60 * 60 * 1000;
        StateData::AppData.AsyncRoundWarning = 2 * 60 * 60 * 1000;
    }
    ~MatchupFixture() override { StateData::AppData = {}; }
};

}  // namespace

TEST_F(MatchupFixture, SessionsAreSortedIntoYourMoveAndTheirMoveByOpponent) {
    NWUser user;
    user.Sessions = Quorvel::List<NWUser::PlaySession>::Empty();
    // The status decides first: received, rejected and completed count as the user's move even
    // though actionRequired is false. For playing, the flag picks the side. Confirmed,
    // waiting_opponent and unknown land in neither map, nor do the live and tower sessions.
    for (auto s : {
             Session("a1", "ann", PLAYER_STATUS::playing, true, 10),
             Session("a2", "ann", PLAYER_STATUS::received, false, 50),
             Session("a3", "ann", PLAYER_STATUS::playing, false, 5),
             Session("b1", "bob", PLAYER_STATUS::rejected, false, 20),
             Session("b2", "bob", PLAYER_STATUS::completed, false, 20),  // same opponent and time: kept
             Session("b3", "bob", PLAYER_STATUS::confirmed, false, 1),
             Session("c1", "cy", PLAYER_STATUS::waiting_opponent, false, 1),
             Session("c2", "cy", PLAYER_STATUS::unknown, false, 1),
             Session("d1", "dee", PLAYER_STATUS::playing, true, 1, UserPlaySessionType::live),
             Session("d2", "dee", PLAYER_STATUS::received, false, 1, UserPlaySessionType::tower),
             Session("e1", "", PLAYER_STATUS::received, false, 1),  // no opponent name
         }) {
        user.Sessions.Add(s);
    }
    auto [yourMove, theirMove] = service.GetSessions(user);
    // a2 was last updated 50 minutes ago and a1 10 minutes ago, so a2 leads although it was added
    // second.
    EXPECT_EQ(Ids(yourMove, "ann"), (std::vector<std::string>{"a2", "a1"}));  // older last move first
    EXPECT_EQ(Ids(theirMove, "ann"), (std::vector<std::string>{"a3"}));
    // b1 and b2 share one timestamp, so a container that treats equal times as duplicates would
    // lose one of them.
    EXPECT_EQ(Ids(yourMove, "bob"), (std::vector<std::string>{"b1", "b2"}));
    // Two rows, ann and bob: opponents whose sessions were all left out, such as cy and dee, get
    // no empty row.
    EXPECT_EQ(yourMove.size(), 2u);
    EXPECT_EQ(theirMove.size(), 1u);
    const auto warnings = log.Texts(Engine::LogLevel::Warning);
    // Only the nameless session is logged; the ones skipped for status or type are passed over
    // silently.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("e1"), std::string::npos) << warnings[0];
}

TEST_F(MatchupFixture, StatusLinesAndExpiryWindows) {
    struct Case {
        const char* name;
        PLAYER_STATUS status;
        bool actionRequired;
        int round;
        std::optional<int> expiresInMinutes;  // none: no expiry time
        int asyncWarningMinutes;
        std::string text;
        bool expired;
    };
    // The last move is 90 minutes old in each case, and the age is cut down to whole hours, hence
    // "1h". A playing session in round one without a required action counts as just sent and
    // ignores its expiry time. Other playing sessions use the async window: with 120 minutes, 180
    // left is outside and 30 is inside. Received ones use the one-hour challenge window, so 61 is
    // outside and 59 inside. A window of 0 switches off the expired text too, not just the
    // warning.
    const Case cases[] = {
        {"sent, far from expiry", PLAYER_STATUS::playing, false, 1, 600, 120, "Sent 1h ago", false},
        {"sent never warns", PLAYER_STATUS::playing, false, 1, 0, 120, "Sent 1h ago", false},
        {"sent, already expired", PLAYER_STATUS::playing, false, 1, -5, 120, "Sent 1h ago", false},
        {"moved, outside the window", PLAYER_STATUS::playing, true, 1, 180, 120, "Last move 1h ago", false},
        {"moved, inside the window", PLAYER_STATUS::playing, true, 1, 30, 120, "Expiring soon!", false},
        {"round two, inside the window", PLAYER_STATUS::playing, false, 2, 30, 120, "Expiring soon!", false},
        {"round two, expired", PLAYER_STATUS::playing, false, 2, -1, 120, "Game expired", true},
        {"round two, no window", PLAYER_STATUS::playing, false, 2, -1, 0, "Last move 1h ago", false},
        {"moved, no expiry time", PLAYER_STATUS::playing, true, 3, std::nullopt, 120, "Last move 1h ago",
         false},
        {"received, outside", PLAYER_STATUS::received, false, 1, 61, 120, "NEW GAME 1h ago", false},
        {"received, inside", PLAYER_STATUS::received, false, 1, 59, 120, "Expiring soon!", false},
        {"received, expired", PLAYER_STATUS::received, false, 1, -1, 120, "Game expired", true},
        {"declined", PLAYER_STATUS::rejected, false, 1, -1, 120, "Challenge declined", false},
        {"ended", PLAYER_STATUS::completed, false, 1, -1, 120, "Ended 1h ago", false},
        {"other", PLAYER_STATUS::confirmed, false, 1, -1, 120, "1h", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The table gives minutes and the setting takes milliseconds: 120 * 60 * 1000 = 7,200,000.
        StateData::AppData.AsyncRoundWarning = c.asyncWarningMinutes * 60 * 1000;
        auto s = Session("s", "ann", c.status, c.actionRequired, 0);
        s.GameUpdatedTimestamp = Networking::NWNulls::DATETIME;  // falls back to the status time
        s.StatusTimestamp = NOW - TimeSpan::FromMinutes(90);
        s.RoundNumber = c.round;
        // A negative offset puts the expiry before NOW, for example -5 means it passed five
        // minutes ago. Without a value the session's expiry field stays as it was constructed.
        if (c.expiresInMinutes) s.ExpiryTime = NOW + TimeSpan::FromMinutes(*c.expiresInMinutes);
        auto [text, expired] = service.GetLocalizedStatus(s);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(expired, c.expired);
    }
}

TEST_F(MatchupFixture, FinishedMatchupLinesFollowTheUsersEndStatus) {
    Networking::NWMatchupResult result;
    result.EndedTs = NOW - TimeSpan::FromDays(2);
    result.EndStatuses = Quorvel::Dictionary<std::string, GameEndStatus>::Empty();
    const std::pair<GameEndStatus, std::string> cases[] = {
        {GameEndStatus::opponentDidNotSubmit, "Forfeited 2d ago"},
        {GameEndStatus::playerFailureToLoad, "Forfeited 2d ago"},
        {GameEndStatus::opponentRejected, "Declined 2d ago"},
        {GameEndStatus::scoreTie, "Tied 2d ago"},
        {GameEndStatus::opponentWonOnScore, "2d ago"},
    };
    for (const auto& [status, text] : cases) {
        // The same key is overwritten on each pass, so the result holds one status for ann at a
        // time.
        result.EndStatuses.Set("ann", status);
        EXPECT_EQ(service.GetLocalizedStatus(result, "ann"), text);
    }
    // A user without an end status gets the bare age, without the "ago" that opponentWonOnScore
    // still has.
    EXPECT_EQ(service.GetLocalizedStatus(result, "zed"), "2d");
}
