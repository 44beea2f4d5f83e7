// The pure rules of the special events and the panel's texts, and the
// countdown of each card state.

#include <gtest/gtest.h>

#include "src/Shared/Services/Implementations/SpecialEventsLocalization.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"

namespace {

using namespace Quorvel::Common;
using Networking::SpecialEventType;
using Networking::UserSpecialEventStatus;
using Quorvel::Games::Common::EndGameStatus;
using Quorvel::Games::Common::GameStyle;
using Services::SpecialEventCardState;
using Services::SpecialEventsService;
using Services::TimeFormat;
using S = SpecialEventCardState;

// The status goes in after ResetState, because a reset that ran later could put it back; the other
// fields stay as the reset left them, so a rule under test sees nothing but the status.
Networking::NWSpecialEvent WithStatus(UserSpecialEventStatus status) {
    Networking::NWSpecialEvent e{};
    e.ResetState();
    e.UserStatus = status;
    return e;
}

}  // namespace

TEST(SpecialEventRules, StylesKindsOutcomesAndRounds) {
    // Three tourney styles answer true. The cast 42 is expected to answer false like Live and
    // Tower, so a number the rule does not list must not count as a special event.
    for (auto [style, special] : {std::pair{GameStyle::Live, false},
                                  {GameStyle::SeasonTourney, true},
                                  {GameStyle::Tournament, true},
                                  {GameStyle::QuickFireTourney, true},
                                  {GameStyle::Tower, false},
                                  {static_cast<GameStyle>(42), false}})
        EXPECT_EQ(SpecialEventsService::IsSpecialEvent(style), special) << static_cast<int>(style);
    // The loop steps over both ends of the range 2 to 10: 1 and 11 must be false while 2 and 10
    // are true, so a bound that is off by one fails here. The negative value checks that the range
    // has a lower end at all.
    for (int t = -1; t <= 11; ++t)
        EXPECT_EQ(SpecialEventsService::IsTournament(static_cast<SpecialEventType>(t)), t >= 2 && t <= 10)
            << t;

    for (int s = 0; s <= 12; ++s) {
        const auto status = static_cast<EndGameStatus>(s);
        // This one flag drives both checks below. With an Active player, PlayerWonOnScore is a win
        // and no tie, while OpponentWonOnScore is no win and therefore a tie.
        const bool win = status == EndGameStatus::OpponentDidNotSubmit ||
                         status == EndGameStatus::PlayerWonOnScore ||
                         status == EndGameStatus::OpponentFailureToLoad;
        EXPECT_EQ(SpecialEventsService::IsWin(status), win) << s;
        // A game that did not advance an active player is a tie; any other standing never is.
        EXPECT_EQ(SpecialEventsService::IsTie(status, WithStatus(UserSpecialEventStatus::Active)), !win) << s;
        EXPECT_FALSE(SpecialEventsService::IsTie(status, WithStatus(UserSpecialEventStatus::Playing))) << s;
    }
    // Rounds are counted from 0 and shown from 1, so round 0 reads as ROUND 1 in the number and in
    // the text.
    EXPECT_EQ(SpecialEventsService::GetRoundNumber(0), 1);
    EXPECT_EQ(SpecialEventsService::GetRoundNumberText(0), "ROUND 1");
    // After a win the round passed in is shown as it stands, so 2 gives ROUND 2. After a loss the
    // usual one is added, so the same 2 gives ROUND 3.
    EXPECT_EQ(SpecialEventsService::GetLastRoundNumberForPostGame(EndGameStatus::PlayerWonOnScore, 2),
              "ROUND 2");
    EXPECT_EQ(SpecialEventsService::GetLastRoundNumberForPostGame(EndGameStatus::OpponentWonOnScore, 2),
              "ROUND 3");

    auto e = WithStatus(UserSpecialEventStatus::Active);
    e.End = Engine::DateTime::FromParts(2026, 5, 1, 12);
    // The end itself still belongs to the event: at 12:00 exactly it is not past, and one tick
    // later it is.
    EXPECT_FALSE(SpecialEventsService::IsPastEvent(e, e.End));
    EXPECT_TRUE(SpecialEventsService::IsPastEvent(e, e.End + Engine::TimeSpan::FromTicks(1)));
}

TEST(SpecialEventRules, ThePanelTextsAreTheSurgesOnly) {
    // The space before LIVE! and the one after NEXT are part of the expected texts, so trimming
    // them in the table fails here.
    EXPECT_EQ(Services::SpecialEventsLocalization::GetStrings(SpecialEventType::Surge),
              std::make_tuple("SURGE", " LIVE!", "NEXT ", "Time Left:", "Next starts:", "SOON!"));
    // A type without panel texts gets a default-built tuple, not the surge's words.
    EXPECT_EQ(Services::SpecialEventsLocalization::GetStrings(SpecialEventType::Adhoc),
              Services::SpecialEventsLocalization::PanelStrings{});
    EXPECT_EQ(Services::SpecialEventsLocalization::TimerTextLoading, "Loading...");
}

TEST(SpecialEventRules, EachCardStateCountsDownToItsOwnTimeInItsOwnFormat) {
    Networking::NWSpecialEvent e{};
    e.ResetState();
    // The times are all different, 10:00, 10:30, 10:45, 11:00 and 12:00, so a state that reads the
    // wrong field gives a wrong target. No row expects the end time.
    e.Start = Engine::DateTime::FromParts(2026, 5, 1, 10);
    e.Close = Engine::DateTime::FromParts(2026, 5, 1, 11);
    e.End = Engine::DateTime::FromParts(2026, 5, 1, 12);
    Networking::NWUser::PlaySession session{};
    session.ResetState();
    session.ExpiryTime = Engine::DateTime::FromParts(2026, 5, 1, 10, 30);
    session.OpponentExpiryTime = Engine::DateTime::FromParts(2026, 5, 1, 10, 45);
    // Zero ticks is the expected target of a state that has nothing to count down to.
    const auto zero = Engine::DateTime::FromTicks(0);
    // Target and format go in pairs: the event's own times use Events, the session's deadlines use
    // TimedUserActions, and a zero target uses Standard. A new state should keep to one of these
    // pairs. The last row, a cast number, checks the fallback.
    struct Row {
        S state;
        Engine::DateTime target;
        TimeFormat format;
    } rows[] = {
        {S::None, zero, TimeFormat::Standard},
        {S::Claim, zero, TimeFormat::Standard},
        {S::Eliminated, zero, TimeFormat::Standard},
        {S::YourMove, session.ExpiryTime, TimeFormat::TimedUserActions},
        {S::Waiting, zero, TimeFormat::Standard},
        {S::Ended, zero, TimeFormat::Standard},
        {S::Join, e.Close, TimeFormat::Events},
        {S::TheirMove, session.OpponentExpiryTime, TimeFormat::TimedUserActions},
        {S::Rejoin, e.Close, TimeFormat::Events},
        {S::FirstMove, session.ExpiryTime, TimeFormat::TimedUserActions},
        {S::TimeWarning, session.ExpiryTime, TimeFormat::TimedUserActions},
        {S::SeeResults, session.ExpiryTime, TimeFormat::TimedUserActions},
        {S::Upcoming, e.Start, TimeFormat::Events},
        {S::Closed, zero, TimeFormat::Standard},
        {S::PreEntry, e.Close, TimeFormat::Events},
        {S::WaitingForEvent, e.Close, TimeFormat::Events},
        {S::StartEvent, zero, TimeFormat::Standard},
        {S::EndedPending, zero, TimeFormat::Standard},
        {static_cast<S>(40), zero, TimeFormat::Standard},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.state));
        EXPECT_EQ(SpecialEventsService::ExpiryTime(r.state, e, session), r.target);
        EXPECT_EQ(SpecialEventsService::TimeFormatFor(r.state), r.format);
    }
}

// The winner of a finished event is the row that won, never a runner-up that
// the board happens to list first.
TEST(SpecialEventRules, TheWinnerIsTheRowThatWon) {
    using St = UserSpecialEventStatus;
    struct Row {
        const char* name;
        St status;
    };
    struct Case {
        const char* why;
        std::vector<Row> rows;
        const char* winner;  // null: none shown
    };
    // The first row is a fallback winner when no row tells a status, as in the last case. An
    // eliminated first row followed by an unknown one still gives no winner, so the second row is
    // not moved up in its place.
    const std::vector<Case> cases{
        {"an empty board", {}, nullptr},
        {"the runner-up listed first", {{"localplayer", St::RunnerUp}, {"champion", St::Won}}, "champion"},
        {"a claimed win", {{"localplayer", St::ClaimedRunnerUp}, {"champion", St::ClaimedWon}}, "champion"},
        {"only the runner-up", {{"localplayer", St::RunnerUp}}, nullptr},
        {"an eliminated first row", {{"localplayer", St::Eliminated}, {"bo", St::Unknown}}, nullptr},
        {"rows that tell no status", {{"champion", St::Unknown}, {"localplayer", St::Unknown}}, "champion"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Networking::NWLeaderboard board{};
        board.ResetState();
        // Rows are added in the order of the case, since that order is what the runner-up cases
        // test.
        for (const auto& r : c.rows) {
            Networking::NWLeaderboardUser row{};
            row.ResetState();
            row.Username = r.name;
            row.UserStatus = r.status;
            board.Top.Add(row);
        }
        const auto winner = SpecialEventsService::WinnerOf(board);
        // Past this check a winner is present exactly when the case names one, so the comparison
        // below does not get a null name.
        ASSERT_EQ(winner.has_value(), c.winner != nullptr);
        if (winner) EXPECT_EQ(winner->Username.value_or(""), c.winner);
    }
}
