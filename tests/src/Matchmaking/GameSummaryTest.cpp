// The game summary for a table of exit data, shown over the shell of the app
// headless on the virtual clock against the local server (the summary's own
// user and opponent requests go there over real HTTP): the header and amount
// of each outcome, the line of an abnormal end, the bonus cash of a win that
// paid more than twice the stake, the XP ring and rank badge, and the
// interstitial pacing ("gamesBeforeAd").

#include <functional>

#include "engine/io/Preferences.h"
#include "src/Shared/Services/CurrencyService.h"
#include "tests/src/Matchmaking/MatchmakingFixture.h"

using namespace MatchmakingTests;
using Games::Common::EndGameStatus;
using Games::Common::GameExitTransitionData;

namespace {

std::string Money(std::int64_t amount) {
    auto c = Common::Services::ServiceLocator::Get<Common::Services::CurrencyService>();
    return c ? c->ToFormattedDefault(amount) : Common::Services::CurrencyService{}.ToFormattedDefault(amount);
}

struct SummaryCase {
    const char* name;
    bool win, tie;
    int level;
    std::int64_t stake;
    EndGameStatus end;
    // Added to the stored balance before the summary: what the match paid
    // beyond the last user fetch shows as gained.
    std::int64_t accountBefore;
    int gamesBeforeAd;
    std::function<void(GameSummaryScreen&)> check;
};

class Summary : public MatchmakingRun, public ::testing::WithParamInterface<SummaryCase> {};

}  // namespace

TEST_P(Summary, ShowsTheResultOfTheExitData) {
    const SummaryCase row = GetParam();
    StartClient();
    Common::StateData::AppData.GamesBeforeAd = 3;
    Common::StateData::AppData.PlayerRankBeforeAd = 1;
    Engine::Preferences::SetInt("gamesBeforeAd", row.gamesBeforeAd);
    auto user = Common::StateData::LastUser();
    user.Account = row.accountBefore;
    Common::StateData::SetLastUser(user);
    Common::StateData::ResetRankUpSignals();
    Common::StateData::LastRank = 2;  // below the player's rank 3: the ring shows a rank-up
    Common::StateData::LastXpNormalized = 0.2f;
    GameExitTransitionData exit;
    exit.GameId = "match-9";
    exit.GameStatus.IsGameOver = true;
    exit.GameStatus.IsWinner = row.win;
    exit.GameStatus.IsTie = row.tie;
    exit.Level = row.level;
    exit.LevelValue = row.stake;
    exit.OpponentName = "Botley";
    exit.IsBotOpponent = true;
    exit.EndGameStatus = row.end;
    exit.PlaySessionType = Net::UserPlaySessionType::live;
    Screens()->ShowWithState<GameSummaryScreen, GameExitTransitionData>(GameSummaryScreen::TEMPLATE_KEY, exit);
    GameSummaryScreen* screen = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            screen = Active<GameSummaryScreen>();
            return screen && screen->Initialised();
        },
        20));
    Shot(std::string("summary-") + row.name);
    EXPECT_FALSE(screen->pvpStatsButton->GetGameObject().ActiveSelf()) << "a bot has no head-to-head";
    EXPECT_EQ(screen->playerAvatar->rankLabel->GetText(), "3") << "the badge moves up to the new rank";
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
                        EXPECT_EQ(s.BonusCash(), 0) << "a growth of exactly twice the stake is no bonus";
                    }},
        SummaryCase{"WinThatPaidMore", true, false, 3, 50, EndGameStatus::PlayerWonOnScore, 350, 0,
                    [](GameSummaryScreen& s) { EXPECT_EQ(s.BonusCash(), 50) << "150 gained over 100 won"; }},
        SummaryCase{"OpponentFailureToLoad", true, false, 0, 0, EndGameStatus::OpponentFailureToLoad, 500, 0,
                    [](GameSummaryScreen& s) {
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
        SummaryCase{"GamesBeforeAdAtTwo", false, false, 0, 0, EndGameStatus::OpponentWonOnScore, 500, 2,
                    [](GameSummaryScreen& s) {
                        EXPECT_FALSE(s.AdLoadStarted());
                        EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", -1), 2);
                    }},
        SummaryCase{"GamesBeforeAdAtThree", false, false, 0, 0, EndGameStatus::OpponentWonOnScore, 500, 3,
                    [](GameSummaryScreen& s) {
                        EXPECT_TRUE(s.AdLoadStarted());
                        EXPECT_EQ(Engine::Preferences::GetInt("gamesBeforeAd", -1), 0);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });
