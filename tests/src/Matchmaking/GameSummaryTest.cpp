// The game summary for a table of exit data, shown over the shell of the app
// headless on the virtual clock against the local server (the summary's own
// user and opponent requests go there over real HTTP): the header and amount
// of each outcome, the line of an abnormal end, the bonus cash of a win that
// paid more than twice the stake, the XP ring and rank badge, and the
// interstitial pacing ("gamesBeforeAd").

#include <functional>
#include <limits>

#include "engine/io/Preferences.h"
#include "src/Shared/Services/CurrencyService.h"
#include "tests/src/Matchmaking/MatchmakingFixture.h"

using namespace MatchmakingTests;
using Games::Common::EndGameStatus;
using Games::Common::GameExitTransitionData;

namespace {

// Formats an expected amount with the same currency service the app has bound, so the rows hold no
// currency format of their own. When none is bound, a default-constructed service does the
// formatting.
std::string Money(std::int64_t amount) {
    auto c = Common::Services::ServiceLocator::Get<Common::Services::CurrencyService>();
    return c ? c->ToFormattedDefault(amount) : Common::Services::CurrencyService{}.ToFormattedDefault(amount);
}

// One row of the table, filled by position: the order of the members is the order of the values in
// each row below. A new member without a default has to be added to every row at its own place.
struct SummaryCase {
    // Becomes the last part of the test's name and of its screenshot's, so it must be unique among
    // the rows and hold only letters, digits and underscores, as GoogleTest requires.
    const char* name;
    // Both false is not always a loss: the end status can still turn such a row into a tie, as
    // NobodyMovedWithStake50 shows.
    bool win, tie;
    int level;
    std::int64_t stake;
    EndGameStatus end;
    // Added to the stored balance before the summary: what the match paid
    // beyond the last user fetch shows as gained.
    std::int64_t accountBefore;
    // The count stored in the preferences before the summary opens. It is compared with the app
    // data's limit of 3: a count of 2 stays below it, a count of 3 reaches it.
    int gamesBeforeAd;
    // The row's own expectations, run last, once the screen is initialised and the checks common
    // to all rows are done.
    std::function<void(GameSummaryScreen&)> check;
    // A special event of the local server's seeds: the match was one of its rounds.
    const char* specialEventId = "";
};

// The fixture already brings GoogleTest's Test base, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Summary : public MatchmakingRun, public ::testing::WithParamInterface<SummaryCase> {};

}  // namespace

// Writes the player's state as it stood before the match, builds the exit data from the row, shows
// the summary and waits for it, then checks what holds for every row before the row's own check.
TEST_P(Summary, ShowsTheResultOfTheExitData) {
    const SummaryCase row = GetParam();
    // The start comes before the writes below, so whatever it stored in the same state gives way
    // to the row's values.
    StartClient();
    // The limit and the rank below are the same for all rows, so between the two GamesBeforeAd
    // rows only the stored count decides whether an ad is loaded.
    Common::StateData::AppData.GamesBeforeAd = 3;
    Common::StateData::AppData.PlayerRankBeforeAd = 1;
    // Written for every row because a summary may change it: the row that starts at 3 leaves 0
    // behind.
    Engine::Preferences::SetInt("gamesBeforeAd", row.gamesBeforeAd);
    // This is a copy. The changed balance takes effect only when SetLastUser stores it again.
    auto user = Common::StateData::LastUser();
    user.Account = row.accountBefore;
    Common::StateData::SetLastUser(user);
    Common::StateData::ResetRankUpSignals();
    Common::StateData::LastRank = 2;  // below the player's rank 3: the ring shows a rank-up
    // Set anew for each row, like the rank above: a finished summary leaves the current values
    // here, and a row that started from those would have no rank-up to show.
    Common::StateData::LastXpNormalized = 0.2f;
    GameExitTransitionData exit;
    exit.GameId = "match-9";
    exit.GameStatus.IsGameOver = true;
    // The flags and the end status are passed on separately, so a row can combine them freely,
    // such as a win whose opponent failed to load.
    exit.GameStatus.IsWinner = row.win;
    exit.GameStatus.IsTie = row.tie;
    // Level 0 with stake 0 stands for a match without stake, for which the summary hides its level
    // line.
    exit.Level = row.level;
    exit.LevelValue = row.stake;
    exit.OpponentName = "Botley";
    exit.IsBotOpponent = true;
    exit.EndGameStatus = row.end;
    exit.PlaySessionType = Net::UserPlaySessionType::live;
    exit.SpecialEventId = row.specialEventId;
    Screens()->ShowWithState<GameSummaryScreen, GameExitTransitionData>(GameSummaryScreen::TEMPLATE_KEY, exit);
    GameSummaryScreen* screen = nullptr;
    // The screen is not expected to be up at once: it is looked up again on each pass, and null is
    // tested before Initialised is called. The assertion ends the test on a timeout, so the lines
    // below never use a null screen.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            screen = Top<GameSummaryScreen>();
            return screen && screen->Initialised();
        },
        20));
    // Saved before the expectations, so a row that fails them still leaves its picture.
    Shot(std::string("summary-") + row.name);
    EXPECT_FALSE(screen->pvpStatsButton->GetGameObject().ActiveSelf()) << "a bot has no head-to-head";
    EXPECT_EQ(screen->playerAvatar->rankLabel->GetText(), "3") << "the badge moves up to the new rank";
    // Compared with the user as stored now, not with the 0.2 the ring was given as its last value.
    // The tolerance allows for the rounding of the fill.
    EXPECT_NEAR(screen->playerAvatar->xpRing->FillAmount(), Common::StateData::LastUser().XpNormalized(), 0.01)
        << "the ring fills to the player's progress through the rank";
    EXPECT_EQ(Common::StateData::LastRank, 3) << "the last XP and rank are the current ones afterwards";
    row.check(*screen);
}

INSTANTIATE_TEST_SUITE_P(
    ExitData, Summary,
    ::testing::Values(
        SummaryCase{"TieWithStake50", false, true, 3, 50, EndGameStatus::ScoreTie, 500, 0,
                    [](GameSummaryScreen& s) {
                        // A tie gives back the stake itself, 50, not the 100 a win would show.
                        EXPECT_EQ(s.headerText->GetText(), "TIE GAME, " + Money(50) + " REFUNDED");
                        EXPECT_TRUE(s.trustButton->GetGameObject().ActiveSelf());
                        EXPECT_FALSE(s.amountContainer->ActiveSelf());
                        EXPECT_FALSE(s.descriptionContainer->ActiveSelf());
                        EXPECT_TRUE(s.NoReport());
                        EXPECT_EQ(s.levelText->GetText(), "Level 3");
                    }},
        SummaryCase{"WinWithStake", true, false, 3, 50, EndGameStatus::PlayerWonOnScore, 400, 0,
                    [](GameSummaryScreen& s) {
                        EXPECT_EQ(s.headerText->GetText(), "YOU WON!");
                        EXPECT_EQ(s.amountText->GetText(), Money(100)) << "twice the stake";
                        EXPECT_TRUE(s.amountContainer->ActiveSelf());
                        EXPECT_TRUE(s.playerBanner->ActiveSelf());
                        EXPECT_FALSE(s.trustButton->GetGameObject().ActiveSelf());
                        // The user fetched from the server has 500, so the stored 400 shows a gain
                        // of 100, and 100 less 2 x 50 leaves 0. The next row starts from 350: 150
                        // less 100 leaves 50.
                        EXPECT_EQ(s.BonusCash(), 0) << "a growth of exactly twice the stake is no bonus";
                    }},
        SummaryCase{"WinThatPaidMore", true, false, 3, 50, EndGameStatus::PlayerWonOnScore, 350, 0,
                    [](GameSummaryScreen& s) { EXPECT_EQ(s.BonusCash(), 50) << "150 gained over 100 won"; }},
        // A stake as large as a record can hold: what it wins is held to the
        // range instead of overflowing.
        SummaryCase{"WinWithTheLargestStake", true, false, 3, std::numeric_limits<std::int64_t>::max(),
                    EndGameStatus::PlayerWonOnScore, 400, 0,
                    [](GameSummaryScreen& s) {
                        EXPECT_EQ(s.amountText->GetText(), Money(std::numeric_limits<std::int64_t>::max()));
                        // The gain is again 100, far less than the amount won, and the bonus stops
                        // at 0 instead of going negative.
                        EXPECT_EQ(s.BonusCash(), 0);
                    }},
        SummaryCase{"OpponentFailureToLoad", true, false, 0, 0, EndGameStatus::OpponentFailureToLoad, 500, 0,
                    [](GameSummaryScreen& s) {
                        // The row is flagged as a win, yet the end status brings up the apology,
                        // and no amount is shown.
                        EXPECT_TRUE(s.descriptionContainer->ActiveSelf());
                        EXPECT_EQ(s.descriptionText->GetText(),
                                  "Something went wrong with the game, please try again.");
                        EXPECT_FALSE(s.levelText->GetGameObject().ActiveSelf()) << "no stake, no level";
                        EXPECT_FALSE(s.amountContainer->ActiveSelf());
                    }},
        SummaryCase{"LossWithoutStake", false, false, 0, 0, EndGameStatus::OpponentWonOnScore, 500, 0,
                    [](GameSummaryScreen& s) {
                        EXPECT_EQ(s.headerText->GetText(), "THEY WON. YOU'LL GET 'EM NEXT TIME!");
                        EXPECT_TRUE(s.opponentBanner->ActiveSelf());
                        EXPECT_FALSE(s.opponentAmountContainer->ActiveSelf());
                        EXPECT_TRUE(s.trustButton->GetGameObject().ActiveSelf());
                    }},
        // The game shows a match that ended with neither side's move as a tie, and the stake comes back.
        SummaryCase{"NobodyMovedWithStake50", false, false, 3, 50, EndGameStatus::NoPlayerSubmission, 500, 0,
                    [](GameSummaryScreen& s) {
                        // Neither flag is set in this row, so the tie header comes from the end
                        // status alone.
                        EXPECT_EQ(s.headerText->GetText(), "TIE GAME, " + Money(50) + " REFUNDED");
                        // A plain loss shows this banner, as LossWithoutStake checks; a match
                        // nobody moved in must not.
                        EXPECT_FALSE(s.opponentBanner->ActiveSelf());
                        EXPECT_TRUE(s.descriptionContainer->ActiveSelf());
                        EXPECT_EQ(s.descriptionText->GetText(),
                                  "It looks like we didn't receive a move from you or your opponent in time.");
                        EXPECT_FALSE(s.specialEventContainer->ActiveSelf()) << "no special event";
                    }},
        // Rounds of special events: a running one where the player is still in (round 0 of 3
        // players), and a finished one that eliminated him (round 2, 16 players, none left).
        SummaryCase{"SpecialEventRoundWon", true, false, 0, 0, EndGameStatus::PlayerWonOnScore, 500, 0,
                    [](GameSummaryScreen& s) {
                        EXPECT_EQ(s.headerText->GetText(), "") << "a special-event match without stake";
                        EXPECT_TRUE(s.specialEventContainer->ActiveSelf());
                        EXPECT_EQ(s.specialEventHeader->GetText(), "YOU WON");
                        // The round won was 0, so the next one is 0 + 1.
                        EXPECT_EQ(s.specialEventSubHeader->GetText(), "AND YOU ADVANCE TO ROUND 1");
                        EXPECT_EQ(s.specialEventRoundNumber->GetText(), "ROUND 0");
                        EXPECT_EQ(s.specialEventPlayerCount->GetText(),
                                  "<sprite tint=1 name=\"1f603\"/> 0 ELIMINATED, 3 REMAIN");
                        EXPECT_TRUE(s.playerBanner->ActiveSelf());
                        EXPECT_TRUE(s.opponentEliminatedBanner->ActiveSelf());
                        EXPECT_FALSE(s.playerEliminatedBanner->ActiveSelf());
                        EXPECT_TRUE(s.NoReport()) << "a won round reports nothing";
                    },
                    "cup-selfserve"},
        SummaryCase{"SpecialEventRoundLostButStillIn", false, false, 0, 0, EndGameStatus::OpponentWonOnScore,
                    500, 0,
                    [](GameSummaryScreen& s) {
                        EXPECT_EQ(s.specialEventHeader->GetText(), "TIE GAME") << "still active: a rematch follows";
                        EXPECT_EQ(s.specialEventSubHeader->GetText(), "BOTH PLAYERS STAY AT ROUND 1");
                        // The same seeded event reads ROUND 0 in the row above, so the number
                        // shown depends on the match's result as well as on the event.
                        EXPECT_EQ(s.specialEventRoundNumber->GetText(), "ROUND 1");
                        EXPECT_FALSE(s.playerEliminatedBanner->ActiveSelf());
                        EXPECT_FALSE(s.NoReport());
                    },
                    "cup-selfserve"},
        SummaryCase{"PastSpecialEventEliminated", false, false, 2, 50, EndGameStatus::OpponentWonOnScore, 500, 0,
                    [](GameSummaryScreen& s) {
                        EXPECT_EQ(s.headerText->GetText(), "THEY WON. YOU'LL GET 'EM NEXT TIME!")
                            << "with stake the full header stays";
                        EXPECT_EQ(s.specialEventHeader->GetText(), "THEY WON");
                        EXPECT_EQ(s.specialEventSubHeader->GetText(), "AND ELIMINATED YOU IN ROUND 3")
                            << "the round of the finished event's board";
                        // The two counts add up to the event's 16 players: the finished event
                        // still counts one as remaining.
                        EXPECT_EQ(s.specialEventPlayerCount->GetText(),
                                  "<sprite tint=1 name=\"1f603\"/> 15 ELIMINATED, 1 REMAIN");
                        EXPECT_TRUE(s.playerEliminatedBanner->ActiveSelf());
                        EXPECT_TRUE(s.opponentBanner->ActiveSelf());
                    },
                    "cup-past"},
        SummaryCase{"GamesBeforeAdAtTwo", false, false, 0, 0, EndGameStatus::OpponentWonOnScore, 500, 2,
                    [](GameSummaryScreen& s) {
                        EXPECT_FALSE(s.AdLoadStarted());
                        // The summary itself does not count the match: 2 goes in and 2 is still
                        // stored.
                        EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", -1), 2);
                    }},
        SummaryCase{"GamesBeforeAdAtThree", false, false, 0, 0, EndGameStatus::OpponentWonOnScore, 500, 3,
                    [](GameSummaryScreen& s) {
                        EXPECT_TRUE(s.AdLoadStarted());
                        // Reaching the limit starts the load and sets the count back. A missing
                        // key would read as -1, so the 0 shows that the reset was really stored.
                        EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", -1), 0);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });
