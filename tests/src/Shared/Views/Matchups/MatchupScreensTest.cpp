// The challenge screens in a headless run of the app against the local
// server over real HTTP, on the virtual clock: the hub, the head-to-head
// screen and its actions, the new-challenge screen and a challenge played
// turn by turn. The local server seeds the opponents and their records
// (tools/localserver/ChallengeService.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/render/WindowEvents.h"
#include "engine/scene/GameObject.h"
#include "engine/system/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "src/Games/Scene/InGameOptionsDialog.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/ImageButton.h"
#include "src/Shared/Components/Navigation/NavigationBar.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/NWMatchRequest.h"
#include "src/Shared/Networking/Records/NWPublicUserBrief.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/Implementations/MatchupService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "src/Shared/Views/Bars/ShellBars.h"
#include "src/Shared/Views/Cells/ActiveFriendThreadCell.h"
#include "src/Shared/Views/Dialogs/DialogManager.h"
#include "src/Shared/Views/Matchups/MatchupCells.h"
#include "src/Shared/Views/Matchups/MatchupSetupScreen.h"
#include "src/Shared/Views/Matchups/MatchupsScreen.h"
#include "src/Shared/Views/Matchups/PvPScreen.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "support/ClientAgainstServer.h"
#include "support/RewritingProxy.h"

namespace {

using namespace Quorvel;
using namespace Quorvel::Common::Views;
namespace Net = Quorvel::Common::Networking;
using Common::StateData;
using Common::Services::ServiceLocator;
using Quorvel::TestSupport::LocalServerOptions;

using ::TestSupport::Occurrences;

// Shared steps for the tests that run the whole client. The helpers that return a screen use
// EXPECT rather than ASSERT, because gtest's ASSERT can leave just a void function; on a timeout
// they may hand back null, so the tests check the pointer before they go on.
struct MatchupsRun : ::TestSupport::ClientAgainstServer {
    // Every game can be played.
    void BeforeAppStart() override { App::ClientHost::RegisterGameScene(); }

    // Starts the client against a local server whose opponents answer a
    // challenge `answerMs` after it is sent, and runs until the shell is up.
    void StartClient(LocalServerOptions options = {}, const std::string& answerMs = "0") {
        // The two arguments are added behind whatever the test has already put in extraArgs, so a
        // test can set its own game options or garbled replies first. They are separate entries,
        // the switch and then its value.
        options.extraArgs.push_back("--game-option");
        options.extraArgs.push_back("challenge-answer-ms=" + answerMs);
        ClientAgainstServer::StartClient(std::move(options));
    }

    MatchupsScreen* OpenHub() {
        Screens()->Show<ScreenView<>>(MatchupsScreen::SCREEN_KEY);
        MatchupsScreen* hub = nullptr;
        EXPECT_TRUE(
            host.RunUntil([&] { return (hub = Top<MatchupsScreen>()) && Logged("Idle refresh"); }, 10));
        // The hub is on top before its data has arrived. Waiting for Busy to end, and half a
        // second more, lets the rows be filled before a test reads them. If the first wait failed,
        // hub is null and this one times out too instead of dereferencing it.
        EXPECT_TRUE(host.RunUntil([&] { return hub && !hub->Busy(); }, 10));
        host.RunFor(0.5);
        return hub;
    }
    // A press and release at the centre of the object on screen, as a player's tap.
    void TapOn(Engine::GameObject& target) {
        // The layout is brought up to date first, since the tap is aimed at the centre of the
        // world rectangle and a stale rectangle would put it elsewhere. The two frames after the
        // click let its effects run before the caller looks.
        Engine::Canvas::ForceUpdateCanvases();
        Engine::EventSystem::Click(target.GetTransformAs<Engine::RectTransform>()->WorldRect().Center());
        host.RunFrames(2);
    }
    // The home screen is on top and the shell's bars are up.
    bool HomeIsUp() {
        auto screens = Screens();
        // The manager itself may be missing for a while, for example while the shell is not
        // loaded, so it is tested before use. The result is true when the top screen, the bar and
        // the bar's visibility all agree, which makes it fit for polling.
        auto* top = screens ? screens->ActiveScreen() : nullptr;
        return top && top->GetGameObject().Name().find("HomeScreen") != std::string::npos &&
               Common::Views::Bars::ShellBars::BottomBarOf(*screens) &&
               Common::Views::Bars::ShellBars::BottomBarOf(*screens)->GetGameObject().ActiveInHierarchy();
    }
    // The head-to-head screen with `name`, once built.
    PvPScreen* OpenPvP(const std::string& name) {
        auto user = std::make_shared<Net::NWPublicUserBrief>();
        // Just the name and a rank of -1 are filled in, so what else the screen shows about the
        // opponent has to come from its own look-up.
        user->Username = name;
        user->Rank = -1;
        PvpScreenRoute::Open(user);
        PvPScreen* pvp = nullptr;
        EXPECT_TRUE(host.RunUntil(
            [&] {
                // The top screen is read again at each poll, and the name is compared so that a
                // head-to-head screen with someone else does not count. A non-empty caption is the
                // sign that the screen has been built, since it is written even for an opponent
                // without games.
                pvp = Top<PvPScreen>();
                return pvp && pvp->OpponentName() == name && !pvp->scrollInfoText->GetText().empty();
            },
            10))
            << name;
        host.RunFor(0.6);
        return pvp;
    }
    static ActiveFriendThreadCell* ChallengeRow(PvPScreen& pvp) {
        // Takes the first cell that carries a challenge and gives null when there is none, which
        // the tests use as proof that a challenge is over. An action rebuilds the list, so the row
        // has to be fetched again afterwards; a pointer from before the rebuild must not be kept.
        for (const auto& cell : pvp.Cells())
            if (cell)
                if (auto* row = cell->GetComponent<ActiveFriendThreadCell>()) return row;
        return nullptr;
    }
    // Sends a challenge the way the new-challenge screen does, without entering its game.
    void SendChallenge(const std::string& name, int level) {
        Net::NWMatchRequest ask{};
        ask.PlaySessionType = Net::UserPlaySessionType::challenge;
        ask.Level = level;
        ask.Username = name;
        auto api = ServiceLocator::Get<Net::INetworkApi>();
        auto reply =
            host.Run(api->ExecuteRequest(std::make_shared<Net::Requests::RequestMatchRequest>(ask)), 10);
        // A failed ASSERT here ends this helper alone, not the calling test. A reply without a
        // session id means that the server made no challenge.
        ASSERT_FALSE(reply.SessionId.value_or("").empty());
        // The reply's user carries the new session and the balance after the stake was taken.
        // Storing it makes the client's state match what the server now holds, as if the challenge
        // had been sent from the screen.
        StateData::SetLastUser(reply.User);
    }
};

// ---- the new-challenge screen's stakes

TEST(MatchupSetupStakes, TheStepperFollowsTheLevelsTheBalanceAndTheMaxLevel) {
    ::TestSupport::AppStateGuard guard;
    struct Case {
        std::vector<std::int64_t> stakes;
        std::int64_t balance;
        int maxLevel;  // MaxLevelUnlocked and MaxLevelToPlay
        int rank;
        int highestIndex;      // the highest index the stepper may stop at
        std::string topLabel;  // the label of that index
    };
    // Index 0 stands for no stake and index N for level N, and the label names the prize, twice
    // the stake. With a balance of 60 the 50 of level 3 can be paid but the 100 of level 4 cannot,
    // so the stepper ends at 3 with the label "100". A balance of 5 covers no stake and leaves
    // index 0.
    const Case cases[] = {
        {{10, 25, 50, 100, 250}, 1000, 5, 9, 5, "500"},  // the top level is a stake too
        {{10, 25, 50, 100, 250}, 1000, 2, 9, 2, "50"},   // the max level stops the stepper
        {{10, 25, 50, 100, 250}, 60, 5, 9, 3, "100"},    // so does the balance
        {{10, 25, 50, 100, 250}, 5, 5, 9, 0, "<size=-8>FOR FUN</size>"},
        {{10, 25, 50, 100, 250}, 1000, 5, 2, 5, "TRAINING"},
        {{10, 20, 30, 40, 50, 60}, 1000, 6, 9, 6, "120"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "balance " << c.balance << ", max level " << c.maxLevel);
        Net::NWTowerData tower{};
        tower.ResetState();
        auto stage = Quorvel::List<Net::LevelData>::Empty();
        for (std::size_t i = 0; i < c.stakes.size(); ++i) {
            Net::LevelData level{};
            // Levels are numbered from 1 while the table is indexed from 0, so the stake at index
            // 1, 25 in the first case, belongs to level 2.
            level.Level = static_cast<int>(i) + 1;
            level.Amount = c.stakes[i];
            level.Available = true;
            stage.Add(level);
        }
        tower.TowerStages.Add(stage);
        tower.MaxLevelAvailable = static_cast<int>(c.stakes.size());
        StateData::SetTowerData(tower);
        // Separates the two kinds of label: rank 9 has passed 5 and sees the prize, while rank 2
        // has not and sees "TRAINING" for the same stake.
        StateData::AppData.FtueGraduationRank = 5;
        Net::NWUser user{};
        user.ResetState();
        user.Account = c.balance;
        user.MaxLevelUnlocked = user.MaxLevelToPlay = c.maxLevel;
        user.Rank = c.rank;
        StateData::SetLastUser(user);
        int highest = -1;
        // Runs one index past the last level, so that a stepper allowed to leave the table shows
        // up as a highest index that is too large. With five stakes the indices 0 to 6 are tried,
        // and 6 has to be refused.
        for (int i = 0; i <= static_cast<int>(c.stakes.size()) + 1; ++i)
            if (MatchupSetupScreen::ValidateRiskAmount(i)) highest = i;
        EXPECT_EQ(highest, c.highestIndex);
        EXPECT_EQ(MatchupSetupScreen::GetWinString(c.highestIndex), c.topLabel);
        EXPECT_EQ(MatchupSetupScreen::GetRiskAmount(static_cast<int>(c.stakes.size())), c.stakes.back())
            << "level N stakes entry N - 1";
        EXPECT_EQ(MatchupSetupScreen::GetRiskAmount(static_cast<int>(c.stakes.size()) + 1), 0);
        EXPECT_EQ(MatchupSetupScreen::GetRiskAmount(0), 0);
        // The expected value depends on the level alone: in the case with a balance of 60 and max
        // level 5 it is 250, although the stepper stops at 100 for want of money.
        EXPECT_EQ(PvPScreen::HighestUnlockedStake(c.maxLevel),
                  c.stakes[static_cast<std::size_t>(c.maxLevel) - 1]);
    }
    EXPECT_EQ(PvPScreen::HighestUnlockedStake(0), 0) << "no level below 1";
    // The tower data of the last case is still in StateData here, so 60 is the top of its six
    // stakes. Changing the order of the cases changes this figure.
    EXPECT_EQ(PvPScreen::HighestUnlockedStake(99), 60) << "past the table: the top level's stake";
}

// ---- the hub's rows and total for a table of sessions

TEST(MatchupHubModel, RowsTakeEachOpponentsOldestChallengeAndTheTotalCountsEveryOpenOne) {
    using Session = Net::NWUser::PlaySession;
    // Makes a session that differs from its neighbours just in what a case needs. The timestamps
    // share one hour, so a smaller minute means an older session, and the minute alone decides the
    // order of rows.
    auto session = [](const std::string& id, const std::string& opponent, Net::PLAYER_STATUS status,
                      int minute, std::int64_t value, bool specialEvent = false) {
        Session s{};
        s.ResetState();
        s.Id = id;
        s.Type = Net::UserPlaySessionType::challenge;
        s.OpponentUsername = opponent;
        s.Status = status;
        s.MatchedLevelValue = value;
        s.StatusTimestamp = Engine::DateTime::FromParts(2026, 12, 1, 10, minute, 0);
        if (specialEvent) s.SpecialEventData.Id = "event-1";
        return s;
    };
    using S = Net::PLAYER_STATUS;
    struct Case {
        std::vector<Session> yourMove, theirMove;
        std::vector<std::string> yourRow, theirRow;
        std::int64_t total;
    };
    // The total is twice the value of each challenge whose stake is already held: a received one
    // of 100 adds nothing and a playing one of 100 adds 200. For ann, 50 and 25 make 75 and so
    // 150. The special event's session is left out of eve's row but still counts, which makes 2 *
    // (10 + 10) = 40.
    const Case cases[] = {
        {{}, {}, {}, {}, 0},
        {{session("a", "ann", S::received, 1, 100)},
         {session("b", "bob", S::playing, 2, 100)},
         {"a"},
         {"b"},
         200},
        // Two open challenges with one opponent: listed once (the older), both counted.
        {{session("a1", "ann", S::playing, 5, 50), session("a2", "ann", S::playing, 1, 25)},
         {},
         {"a2"},
         {},
         150},
        // The oldest is a special event's: the other one stands for the opponent.
        {{},
         {session("e", "eve", S::playing, 1, 10, true), session("f", "eve", S::playing, 3, 10)},
         {},
         {"f"},
         40},
        // Newest opponent first.
        {{session("o", "old", S::completed, 1, 10), session("n", "new", S::rejected, 9, 0)},
         {},
         {"n", "o"},
         {},
         20},
    };
    for (const auto& c : cases) {
        Common::Services::MatchupService::SessionsByOpponent yours, theirs;
        // Sessions are grouped under the opponent's name, as the hub receives them, so several
        // from one opponent land in one group. The order in which a case lists them should not
        // matter: ann's newer session is inserted first and the older one is still expected in the
        // row.
        for (const auto& s : c.yourMove) yours[*s.OpponentUsername].insert(s);
        for (const auto& s : c.theirMove) theirs[*s.OpponentUsername].insert(s);
        std::vector<std::string> yourRow, theirRow;
        for (const auto& s : MatchupsScreen::RowModel(yours)) yourRow.push_back(*s.Id);
        for (const auto& s : MatchupsScreen::RowModel(theirs)) theirRow.push_back(*s.Id);
        EXPECT_EQ(yourRow, c.yourRow);
        EXPECT_EQ(theirRow, c.theirRow);
        EXPECT_EQ(MatchupsScreen::TokensAtStake(yours, theirs), c.total);
    }
}

TEST_F(MatchupsRun, TheHubShowsTheServersChallengesSuggestionsAndTotal) {
    StartClient();
    MatchupsScreen* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    Shot("hub");
    // Ids are compared in order, so this checks the sorting as well as the choice of sessions:
    // Marlow's comes before Kestrel's.
    std::vector<std::string> yours;
    for (const auto& s : hub->YourMoveModel()) yours.push_back(s.Id.value_or(""));
    // Marlow's oldest challenge is a special event's: the other one is listed.
    EXPECT_EQ(yours, (std::vector<std::string>{"challenge-marlow-2", "challenge-kestrel-1"}));
    EXPECT_TRUE(hub->TheirMoveModel().empty());
    std::vector<std::string> suggested;
    for (const auto& u : hub->Suggestions()) suggested.push_back(u.Username.value_or(""));
    EXPECT_EQ(suggested, (std::vector<std::string>{"Tamsin", "Quill", "Ossian", "Pell", "Rook"}));
    // Kestrel's playing 25 and Marlow's two of 10, each twice; the received one adds nothing.
    EXPECT_NE(hub->prizeMoneyText->GetText().find("90"), std::string::npos) << hub->prizeMoneyText->GetText();
    // With challenges open, the header for active matches replaces the one for none, and a
    // category without sessions hides its row instead of showing an empty one.
    EXPECT_TRUE(hub->activeMatchesHeader->ActiveSelf());
    EXPECT_FALSE(hub->noMatchesHeader->ActiveSelf());
    EXPECT_TRUE(hub->Row(MatchupsScreen::RowCategory::YOUR_MOVE)->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hub->Row(MatchupsScreen::RowCategory::THEIR_MOVE)->GetGameObject().ActiveSelf());
    EXPECT_EQ(hub->Row(MatchupsScreen::RowCategory::OTHER)->Label->GetText(), "Challenge others");
    // Each challenge cell writes its status line, though its row filled it before the cell woke.
    auto matchups = Common::Services::ServiceLocator::Get<Common::Services::MatchupService>();
    ASSERT_NE(matchups, nullptr);
    host.RunFor(0.5);
    std::vector<std::string> lines, expected;
    // The lines are collected from the cells on screen and compared as a list with those worked
    // out from the model, so a missing cell, a wrong order or an unwritten text would each fail.
    // The expected text is escaped because the cells show it through a rich-text label.
    for (auto* cell : hub->GetGameObject().GetComponentsInChildren<Common::Views::HubChallengeCell>())
        lines.push_back(cell->detailText->GetText());
    for (const auto& s : hub->YourMoveModel())
        expected.push_back(Engine::RichText::Escape(matchups->GetLocalizedStatus(s).first));
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(lines.front(), "Last move 1h ago") << "Marlow's newer challenge, moved an hour ago";

    // A search in capitals finds the user; one's own name gives the empty panel.
    hub->OnSearchSubmit("QUILL");
    ASSERT_TRUE(host.RunUntil([&] { return hub->SearchResultsRow() != nullptr; }, 5));
    host.RunFor(0.5);
    EXPECT_EQ(hub->SearchResultsRow()->Label->GetText(), "Search results");
    EXPECT_FALSE(hub->emptySearchResults->GetGameObject().ActiveSelf());
    // This search follows one that found somebody, so it also shows that the earlier result row is
    // taken away when the empty panel appears, while the row of suggestions stays.
    hub->OnSearchSubmit("LocalPlayer");
    ASSERT_TRUE(host.RunUntil([&] { return hub->emptySearchResults->GetGameObject().ActiveSelf(); }, 5));
    host.RunFor(0.5);
    Shot("hub-search-self");
    EXPECT_EQ(hub->SearchResultsRow(), nullptr);
    EXPECT_EQ(hub->emptySearchResults->message->GetText(),
              "Username LocalPlayer not found.\nInvite your friends to play against them.");
    EXPECT_TRUE(hub->Row(MatchupsScreen::RowCategory::OTHER)->GetGameObject().ActiveSelf());
    EXPECT_EQ(hub->Row(MatchupsScreen::RowCategory::OTHER)->Label->GetText(), "Challenge others");
}

TEST_F(MatchupsRun, TheHeadToHeadScreenShowsEachRecordsStatistics) {
    StartClient();
    struct Case {
        std::string opponent, mine, theirs, games, caption;
        bool meter;
        int rows;
    };
    // The shares are whole percentages. Ossian's figures fit one win in eight, 12.5 and 87.5,
    // shown as 12 and 88; Pell's fit three in eight, 37.5 and 62.5, shown as 38 and 62, so a half
    // goes to the even number. Tamsin's 57 and 43 fit four and three out of seven, fewer than the
    // ten games listed, so the shares need not rest on the full count.
    const Case cases[] = {
        {"Ossian", "12%", "88%", "8", "Game History", true, 8},
        {"Pell", "38%", "62%", "8", "Game History", true, 8},
        {"Rook", "0%", "0%", "3", "Game History", false, 3},
        {"Quill", "?", "?", "0", "No games yet with this player", false, 0},
        {"Tamsin", "57%", "43%", "10", "Previous game history is archived", true, 10},
        // One game past the level table is left out; one at no entry of it keeps its row.
        {"Marlow", "50%", "50%", "2", "Game History", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opponent);
        PvPScreen* pvp = OpenPvP(c.opponent);
        ASSERT_NE(pvp, nullptr);
        Shot("pvp-" + c.opponent);
        EXPECT_EQ(pvp->playerRatioText->GetText(), c.mine);
        EXPECT_EQ(pvp->opponentRatioText->GetText(), c.theirs);
        EXPECT_EQ(pvp->totalGamesText->GetText(), c.games);
        EXPECT_EQ(pvp->scrollInfoText->GetText(), c.caption);
        // The meter is hidden when there is nothing to divide, both for Rook, whose three games
        // give neither side a share, and for Quill, who has no games and shows question marks.
        EXPECT_EQ(pvp->winOMeterFillImage->GetGameObject().ActiveSelf(), c.meter);
        EXPECT_EQ(pvp->InactiveCellCount(), c.rows);
        // The screen is dismissed and given a second to leave, so that the next pass opens its
        // opponent over the same screen as this one did.
        Screens()->DismissActiveScreen();
        host.RunFor(1);
    }
}

TEST_F(MatchupsRun, AcceptAsksOnceSendsOnceAndFailsOnceBeforeEnteringTheGame) {
    LocalServerOptions options;
    // The first accept is answered with a 500 and the next one goes through. That gives one test
    // both the way back from an error and the way into the game.
    options.fail = {"/games/accept_match=500,1"};
    StartClient(options);
    PvPScreen* pvp = OpenPvP("Kestrel");
    ASSERT_NE(pvp, nullptr);
    Shot("pvp-kestrel-received");
    auto* row = ChallengeRow(*pvp);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->State().Id.value_or(""), "challenge-kestrel-1") << "the older of Kestrel's two";
    // Both taps come before a frame runs, so the second one meets an action that has already
    // begun. The single dialog answered below and the count of one request show that it had no
    // effect.
    row->AcceptOnClick();
    row->AcceptOnClick();  // a double tap
    Answer("Accept?", 0);
    // The injected failure: the error dialog, then a rebuild that refetches the user.
    Answer("Network error 500 InternalServerError", 0);  // the injected failure
    ASSERT_TRUE(host.RunUntil([&] { return !pvp->ActionRunning(); }, 10));
    EXPECT_TRUE(Logged("Could not accept: "));
    EXPECT_EQ(Occurrences(ServerLog(), "POST /v1/games/accept_match"), 1) << "one accept per confirmation";
    // The rebuild after the failure has replaced the cells, so the row is looked up again before
    // it is tapped.
    row = ChallengeRow(*pvp);
    ASSERT_NE(row, nullptr);
    row->AcceptOnClick();
    Answer("Accept?", 0);
    // Entering the game takes two steps: first the navigator leaves the shell, then the game scene
    // brings its manager. The server's log and the active game are read after both, when the
    // accept must have been answered.
    ASSERT_TRUE(host.RunUntil(
        [] { return Common::Navigator::CurrentNavLocation() != Common::NavLocations::Shell; }, 10));
    ASSERT_TRUE(host.RunUntil(
        [] {
            return Engine::GameObject::FindObjectOfType<Games::TemplateGame::TemplateGameManager>() !=
                   nullptr;
        },
        10));
    // Two requests but one acceptance: the injected failure stands for the first, and the
    // challenge itself changed state once.
    const std::string served = ServerLog();
    EXPECT_EQ(Occurrences(served, "POST /v1/games/accept_match"), 2);
    EXPECT_EQ(Occurrences(served, "challenge challenge-kestrel-1: accepted"), 1);
    ASSERT_TRUE(StateData::ActiveGameData);
    EXPECT_EQ(StateData::ActiveGameData->SessionId.value_or(""), "challenge-kestrel-1");
}

TEST_F(MatchupsRun, DeclineAsksThenFailsOnceThenDeclinesAndRebuilds) {
    LocalServerOptions options;
    options.fail = {"/games/decline_match=400,1"};  // a 400 is not retried
    StartClient(options);
    PvPScreen* pvp = OpenPvP("Kestrel");
    ASSERT_NE(pvp, nullptr);
    auto* row = ChallengeRow(*pvp);
    ASSERT_NE(row, nullptr);
    row->DeclineOnClick();
    // The second argument picks the dialog's button. Here 0 closes and 1 declines, unlike the
    // accept dialog, where 0 is the button that goes ahead.
    Answer("Decline Game?", 0);  // CLOSE sends nothing
    EXPECT_EQ(Occurrences(ServerLog(), "decline_match"), 0);
    row = ChallengeRow(*pvp);
    ASSERT_NE(row, nullptr);
    row->DeclineOnClick();
    Answer("Decline Game?", 1);
    Answer("An internal error occurred", 0);  // the injected failure
    // The action has to be over before the next tap, since a tap during a running action is
    // ignored. The rebuild is part of it, so the row fetched below is a fresh one.
    ASSERT_TRUE(host.RunUntil([&] { return !pvp->ActionRunning(); }, 10));
    EXPECT_TRUE(Logged("Could not decline: "));
    row = ChallengeRow(*pvp);
    ASSERT_NE(row, nullptr);
    row->DeclineOnClick();
    Answer("Decline Game?", 1);
    ASSERT_TRUE(host.RunUntil([&] { return !pvp->ActionRunning(); }, 10));
    host.RunFor(0.5);
    EXPECT_EQ(Occurrences(ServerLog(), "challenge challenge-kestrel-1: declined"), 1);
    // A row is still expected after a successful decline, because Kestrel sent two challenges and
    // the older one was covering the newer.
    row = ChallengeRow(*pvp);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->State().Id.value_or(""), "challenge-kestrel-2")
        << "the rebuild shows Kestrel's other challenge";
}

TEST_F(MatchupsRun, CancelOfASentChallengeFailsOnceThenGivesTheStakeBack) {
    LocalServerOptions options;
    options.fail = {"/games/cancel_match=400,1"};
    StartClient(options, "600000");  // Quill answers only after ten minutes
    SendChallenge("Quill", 2);
    // Read after the challenge was sent, when the stake of level 2 is already gone from the
    // balance. Cancelling must therefore add 25 to this figure and not merely leave it unchanged.
    const auto before = StateData::LastUser().Account;
    PvPScreen* pvp = OpenPvP("Quill");
    ASSERT_NE(pvp, nullptr);
    Shot("pvp-quill-sent");
    auto* row = ChallengeRow(*pvp);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->actionLabel->GetText(), "TAKE TURN") << "the challenger moves first";
    auto* cancel = row->GetGameObject().Find("CancelButton");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->ActiveSelf()) << "a challenge in its first round can be cancelled";
    row->CancelOnClick();
    Answer("Cancel Game?", 1);
    Answer("An internal error occurred", 0);  // the injected failure
    ASSERT_TRUE(host.RunUntil([&] { return !pvp->ActionRunning(); }, 10));
    EXPECT_TRUE(Logged("Could not cancel: "));
    row = ChallengeRow(*pvp);
    ASSERT_NE(row, nullptr);
    row->CancelOnClick();
    Answer("Cancel Game?", 1);
    // Waits for the row to vanish as well as for the action to end, because Quill has no second
    // challenge that could take its place. With the row gone, the button for a new challenge is
    // offered again.
    ASSERT_TRUE(host.RunUntil([&] { return !pvp->ActionRunning() && !ChallengeRow(*pvp); }, 10));
    EXPECT_EQ(Occurrences(ServerLog(), ": cancelled, stake back"), 1);
    EXPECT_EQ(StateData::LastUser().Account, before + 25);
    EXPECT_TRUE(pvp->newChallengeButton->GetGameObject().Parent()->ActiveSelf());
}

TEST_F(MatchupsRun, ADeclinedChallengeIsAcknowledgedAfterOneFailure) {
    LocalServerOptions options;
    options.fail = {"/games/acknowledge_match=400,1"};
    StartClient(options);
    SendChallenge("Tamsin", 1);  // Tamsin declines at once
    host.RunFor(0.5);
    auto api = ServiceLocator::Get<Net::INetworkApi>();
    // The reply to the sent challenge still describes it as open. After half a second for Tamsin's
    // refusal, the user is fetched again so that the screen is opened on a state which includes
    // it.
    StateData::SetLastUser(host.Run(
        api->ExecuteRequest(std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard)),
        10));
    PvPScreen* pvp = OpenPvP("Tamsin");
    ASSERT_NE(pvp, nullptr);
    ASSERT_TRUE(host.RunUntil(
        [&] {
            auto* row = ChallengeRow(*pvp);
            return row && row->State().Status == Net::PLAYER_STATUS::rejected;
        },
        10));
    Shot("pvp-tamsin-declined");
    // Acknowledging asks for no confirmation, so the first dialog to answer is the error from the
    // injected failure.
    ChallengeRow(*pvp)->AcknowledgeOnClick();
    Answer("An internal error occurred", 0);  // the injected failure
    ASSERT_TRUE(host.RunUntil([&] { return !pvp->ActionRunning(); }, 10));
    EXPECT_TRUE(Logged("Could not ack: "));
    ASSERT_NE(ChallengeRow(*pvp), nullptr) << "the rebuild after the failure still shows it";
    ChallengeRow(*pvp)->AcknowledgeOnClick();
    // Success is seen from the missing row, and the log then has to hold one acknowledgement,
    // since the failed attempt never reached the challenge.
    ASSERT_TRUE(host.RunUntil([&] { return !pvp->ActionRunning() && !ChallengeRow(*pvp); }, 10));
    EXPECT_EQ(Occurrences(ServerLog(), ": acknowledged"), 1);
}

// Plays the template game the client is in to its end, tapping the first
// button left each round; true when the client is back in the shell.
bool PlayToTheEnd(Engine::TestHost& host, int& taps) {
    using Games::TemplateGame::TemplateGameManager;
    TemplateGameManager* manager = nullptr;
    // The match has to exist before the loop below starts. Otherwise a client still on its way
    // from the shell to the game would count as one that has already finished.
    if (!host.RunUntil(
            [&] { return (manager = Engine::GameObject::FindObjectOfType<TemplateGameManager>()); }, 10))
        return false;
    // The reference goes null when the game scene is torn down, so the polls between the end of
    // the match and the return to the shell do not touch a destroyed manager.
    Engine::Ref<TemplateGameManager> match(manager);
    int lastTappedRound = -1;
    return host.RunUntil(
        [&] {
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            // A round stays open for some frames after a tap. Remembering its number keeps the
            // loop to one tap per round, so taps equals the number of turns taken here, a figure
            // the callers compare with the server's log.
            if (!match || !match->CanInteract || match->RoundNumber() == lastTappedRound) return false;
            lastTappedRound = match->RoundNumber();
            for (auto& b : match->buttons) {
                if (!b || !b->IsButtonEnabled()) continue;
                const Engine::Vector3 at = b->GetGameObject().GetTransform().Position();
                // The click goes through the event system at the button's position instead of
                // calling its handler, so a button covered by something else would not respond.
                Engine::EventSystem::Click({at.x, at.y});
                ++taps;
                break;
            }
            return false;
        },
        400);
}

// A player's name and balance and the stakes in play from a hostile reply
// (rich-text tags, the largest amount a reply can hold) show as written,
// bounded, on one line inside their place: the hub's total in play (its sum
// held to the 64-bit range), the new challenge and the head-to-head screen.
TEST_F(MatchupsRun, AHostileNameAndBalanceShowOnOneLineInTheirPlace) {
    // The opponent's look-ups in turn: the new challenge's two, then the head-to-head screen's.
    LocalServerOptions options;
    // The entries for one path are used up in order, one look-up each: first the name with markup,
    // then the huge balance twice. The entry for the stakes has no count, so it goes on applying.
    // Another look-up added to a screen would shift which screen gets which reply.
    options.extraArgs = {"--garble", "/users/find=markup:username,1", "--garble",
                         "/users/find=huge:account,1", "--garble", "/users/find=huge:account,1",
                         // Every challenge in play at the largest stake a reply can hold.
                         "--garble", "/users=huge:matchedLevelValue"};
    StartClient(options);
    MatchupsScreen* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    // Compares the size of the drawn text with its own rectangle and allows half a unit for
    // rounding. A name that wrapped or an amount that was not shrunk to fit would exceed one of
    // the two sides.
    const auto inside = [](Engine::Text& text) {
        const auto box = text.GetGameObject().GetTransformAs<Engine::RectTransform>()->GetRect();
        const Engine::Vector2 drawn = text.RenderedSize();
        return drawn.x <= box.width + 0.5f && drawn.y <= box.height + 0.5f;
    };
    // This is 9223372036854775807, the largest signed 64-bit number, read as cents. Doubling and
    // adding such stakes would pass the range, so the hub's total has to stop at this value.
    const std::string largest = "$92,233,720,368,547,758.07";
    EXPECT_NE(hub->prizeMoneyText->GetText().find(largest), std::string::npos)
        << hub->prizeMoneyText->GetText();
    EXPECT_TRUE(inside(*hub->prizeMoneyText)) << hub->prizeMoneyText->GetText();
    Shot("hub-hostile-stakes");
    const struct {
        const char* shown;
        std::function<Engine::Text*(MatchupSetupScreen&)> text;
    } setups[] = {
        {"noparse", [](MatchupSetupScreen& s) { return s.opponentUsernameText.Get(); }},
        {largest.c_str(), [](MatchupSetupScreen& s) { return s.opponentBalanceText.Get(); }},
    };
    for (const auto& c : setups) {
        SCOPED_TRACE(c.shown);
        Net::NWPublicUserBrief quill;
        quill.Username = "Quill";
        hub->OnNewChallengeClick(quill);
        MatchupSetupScreen* setup = nullptr;
        ASSERT_TRUE(host.RunUntil(
            [&] {
                return (setup = Top<MatchupSetupScreen>()) &&
                       c.text(*setup)->GetText().find(c.shown) != std::string::npos;
            },
            10));
        host.RunFor(0.6);
        Engine::Text& text = *c.text(*setup);
        EXPECT_TRUE(inside(text)) << text.GetText() << " drawn " << text.RenderedSize().x << "x"
                                  << text.RenderedSize().y;
        // The tags are stripped before counting, so the limit of 40 applies to what a player can
        // read and not to the markup that escapes it.
        EXPECT_LE(Engine::RichText::StripTags(text.GetText()).size(), 40u) << text.GetText();
        Shot(std::string("setup-hostile-") + (c.shown[0] == '$' ? "balance" : "name"));
        setup->Dismiss();
        // The same hub has to be back on top before the next pass uses it to open the screen
        // again.
        ASSERT_TRUE(host.RunUntil([&] { return Top<MatchupsScreen>() == hub; }, 5));
        host.RunFor(0.6);
    }
    PvPScreen* pvp = OpenPvP("Quill");
    ASSERT_NE(pvp, nullptr);
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return pvp->opponentAccountText->GetText().find("$92,233,720,368,547,758.07") !=
                   std::string::npos;
        },
        5));
    EXPECT_TRUE(inside(*pvp->opponentAccountText)) << pvp->opponentAccountText->GetText();
    Shot("pvp-hostile-balance");
}

TEST_F(MatchupsRun, AChallengeFromTheNewChallengeScreenIsAcceptedAndPlayedToItsEnd) {
    StartClient();
    const auto startBalance = StateData::LastUser().Account;
    MatchupsScreen* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    Net::NWPublicUserBrief quill;
    // The brief carries nothing but the name, and the screen looks up the rest. Waiting for the
    // name to appear then tells that the screen is up and filled.
    quill.Username = "Quill";
    hub->OnNewChallengeClick(quill);
    MatchupSetupScreen* setup = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return (setup = Top<MatchupSetupScreen>()) && setup->opponentUsernameText->GetText() == "Quill";
        },
        10));
    host.RunFor(0.6);
    EXPECT_EQ(setup->subHeaderText->GetText(), "Choose Prize Amount");
    // One step up from index 0 chooses level 1, whose stake is 10. The button's label names that
    // stake, and the balance at the end is checked against it.
    setup->riskStepper->Stepper().OnIncrement();
    host.RunFor(0.5);
    EXPECT_EQ(setup->riskStepper->Stepper().Value(), 1);
    EXPECT_NE(setup->startGameLabel->GetText().find("10"), std::string::npos)
        << setup->startGameLabel->GetText();
    Shot("setup-quill");
    setup->startGameButton->OnClick().Invoke();
    // Invoked with no frame in between, as a quick double tap would be. The log is expected to
    // hold one request, so the first press has to block the second before the reply arrives.
    setup->startGameButton->OnClick().Invoke();  // a second tap does nothing
    int taps = 0;
    ASSERT_TRUE(PlayToTheEnd(host, taps)) << "the bot accepts and takes its turns until the match ends";
    const std::string served = ServerLog();
    EXPECT_EQ(Occurrences(served, "POST /v1/games/request_match"), 1);
    EXPECT_EQ(Occurrences(served, "Quill accepted"), 1);
    EXPECT_EQ(Occurrences(served, ": completed ("), 1);
    EXPECT_GE(taps, 3);

    // The end of the game acknowledged the result: the challenge is over and
    // Quill is suggested again.
    EXPECT_EQ(Occurrences(served, ": acknowledged"), 1);
    // Leaving a challenge's game, the shell opens the challenge hub below the
    // game summary; the summary's button uncovers it.
    Engine::Ref<MatchupsScreen> routed;
    // The summary may appear late and covers the hub, so it is tapped whenever a poll finds it on
    // top with its button ready. The hub is kept in a reference, which goes null if the screen is
    // destroyed, and it counts once it has stopped loading.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (auto* summary = Top<GameSummaryScreen>(); summary && summary->button) {
                const Engine::Vector3 at = summary->button->GetGameObject().GetTransform().Position();
                Engine::EventSystem::Click({at.x, at.y});
            }
            if (auto* top = Top<MatchupsScreen>()) routed = Engine::Ref<MatchupsScreen>(top);
            return routed && !routed->Busy();
        },
        30));
    host.RunFor(1);
    // The hub found before the game belonged to the shell that was left, so the pointer is
    // replaced by the one now on top.
    hub = Top<MatchupsScreen>();
    ASSERT_NE(hub, nullptr);
    Shot("hub-after");
    EXPECT_TRUE(std::none_of(hub->YourMoveModel().begin(), hub->YourMoveModel().end(),
                             [](const auto& s) { return s.OpponentUsername == "Quill"; }));
    EXPECT_TRUE(std::any_of(hub->Suggestions().begin(), hub->Suggestions().end(),
                            [](const auto& u) { return u.Username == "Quill"; }));
    PvPScreen* pvp = OpenPvP("Quill");
    ASSERT_NE(pvp, nullptr);
    Shot("pvp-quill-after");
    // Quill starts without games in the seeded records, so the one row and the total of 1 come
    // from the match just played.
    EXPECT_EQ(pvp->InactiveCellCount(), 1);
    EXPECT_EQ(pvp->totalGamesText->GetText(), "1");
    EXPECT_EQ(ChallengeRow(*pvp), nullptr) << "the seen result ends the challenge";
    const auto end = StateData::LastUser().Account;
    // With a stake of 10 taken at the start, a win pays 20 and ends 10 up, a tie returns the 10,
    // and a loss leaves the player 10 down. The outcome depends on the play, so the three results
    // are accepted alike.
    EXPECT_TRUE(end == startBalance + 10 || end == startBalance - 10 || end == startBalance)
        << "a win pays twice the stake, a tie gives it back";
}

// Turn by turn: the player takes the first turn of a sent challenge, leaves
// the match through its options, finds it under "Your move" in the hub once
// the bot has answered and moved, and takes it up again from the hub's cell
// to its end.
TEST_F(MatchupsRun, AChallengeLeftAfterATurnIsTakenUpAgainFromTheHubAndFinished) {
    LocalServerOptions options;
    // The bot takes its turn without delay, which lets the challenge come back to the player while
    // the test waits in the hub.
    options.extraArgs = {"--game-option", "challenge-turn-ms=0"};
    StartClient(options);
    MatchupsScreen* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    Net::NWPublicUserBrief pell;
    pell.Username = "Pell";
    hub->OnNewChallengeClick(pell);
    MatchupSetupScreen* setup = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return (setup = Top<MatchupSetupScreen>()) && setup->opponentUsernameText->GetText() == "Pell";
        },
        10));
    host.RunFor(0.6);
    setup->startGameButton->OnClick().Invoke();

    // The first turn, then out through the match's options.
    using Games::TemplateGame::TemplateGameManager;
    TemplateGameManager* match = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return (match = Engine::GameObject::FindObjectOfType<TemplateGameManager>()) &&
                   match->CanInteract;
        },
        30));
    host.RunFor(0.5);
    const Engine::Vector3 at = match->buttons.front()->GetGameObject().GetTransform().Position();
    Engine::EventSystem::Click({at.x, at.y});
    // The match is left after the server has confirmed the answer. Leaving earlier could lose the
    // turn, and the bot would then have nothing to reply to.
    ASSERT_TRUE(host.RunUntil([&] { return Occurrences(ServerLog(), "/answer -> 200") == 1; }, 10));
    host.RunFor(1);
    const Engine::Vector3 options_at = match->gameHud->gameOptions->GetGameObject().GetTransform().Position();
    Engine::EventSystem::Click({options_at.x, options_at.y});
    Games::Common::InGameOptionsDialog* dialog = nullptr;
    auto dialogs = ServiceLocator::Get<DialogManager>();
    ASSERT_TRUE(host.RunUntil(
        [&] {
            // The cast gives null for another dialog as well as for none, so the wait goes on
            // until the options themselves are on top. The dialog's first button is the one that
            // leaves the match.
            return (dialog = dynamic_cast<Games::Common::InGameOptionsDialog*>(dialogs->Top())) != nullptr;
        },
        5));
    host.RunFor(0.5);
    const Engine::Vector3 exit_at = dialog->Buttons().front()->GetGameObject().GetTransform().Position();
    Engine::EventSystem::Click({exit_at.x, exit_at.y});
    ASSERT_TRUE(host.RunUntil(
        [] { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }, 15))
        << "the match is left for the shell";
    EXPECT_EQ(Occurrences(ServerLog(), ": completed ("), 0) << "left, not ended";

    // Back in the hub the shell opened: once the bot has moved, the challenge
    // is the player's move.
    const Net::NWUser::PlaySession* waiting = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            hub = Top<MatchupsScreen>();
            // Cleared at each poll, since the hub may rebuild its list in between and a pointer
            // into the old one must not survive. ActionRequired separates a challenge waiting for
            // the player from one that is merely listed.
            waiting = nullptr;
            if (hub)
                for (const auto& s : hub->YourMoveModel())
                    if (s.OpponentUsername == "Pell" && s.ActionRequired) waiting = &s;
            return waiting != nullptr;
        },
        60))
        << "the bot's turn makes it the player's move";
    // The player left during round 1, so a higher number shows that the bot's move carried the
    // match on.
    EXPECT_GT(waiting->RoundNumber, 1);
    HubChallengeCell* cell = nullptr;
    for (auto* c : hub->GetGameObject().GetComponentsInChildren<HubChallengeCell>())
        if (c->UsernameField->GetText() == "Pell") cell = c;
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->ButtonLabel->GetText(), "TAKE TURN");
    Shot("hub-pell-your-move");
    cell->Button->OnClick().Invoke();
    // Back in the match, the round played last is shown first: its panel leads on.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            // The manager is looked up again because the match from before was destroyed with its
            // scene. The panel and its button are tested one after the other, as they may be
            // missing while the scene is being set up.
            match = Engine::GameObject::FindObjectOfType<TemplateGameManager>();
            return match && match->optionsPopupPanel && match->optionsPopupPanel->IsActive &&
                   match->optionsPopupPanel->button;
        },
        30))
        << "the previous round's results are offered";
    host.RunFor(1);
    const Engine::Vector3 see_at =
        match->optionsPopupPanel->button->GetGameObject().GetTransform().Position();
    Engine::EventSystem::Click({see_at.x, see_at.y});
    int taps = 0;
    ASSERT_TRUE(PlayToTheEnd(host, taps)) << "the match goes on from its round and ends";
    const std::string served = ServerLog();
    EXPECT_EQ(Occurrences(served, "POST /v1/games/request_match"), 1) << "the same challenge, not a new one";
    EXPECT_EQ(Occurrences(served, ": completed ("), 1);
    EXPECT_EQ(Occurrences(served, ": acknowledged"), 1);
    EXPECT_GE(taps, 1);
    // The first turn was tapped by the test itself and is not in taps, hence the added one: two
    // more rounds after the return make three answers in the log.
    EXPECT_EQ(Occurrences(served, "/answer -> 200"), 1 + taps) << "each turn answered once";
}

// The hub is a bottom-bar screen: its back arrow and the back key both take
// the player home, never to a shell without a screen.
TEST_F(MatchupsRun, TheHubsBackArrowAndTheBackKeyGoHome) {
    StartClient();
    // Both ways out run in one session, so the second pass also shows that the hub can be opened
    // again after the first has gone home.
    for (const bool arrow : {true, false}) {
        SCOPED_TRACE(arrow ? "back arrow" : "back key");
        MatchupsScreen* hub = OpenHub();
        ASSERT_NE(hub, nullptr);
        if (arrow) {
            auto* bar = dynamic_cast<Common::Components::NavigationBar*>(hub->NavigationBar());
            ASSERT_TRUE(bar && bar->leading);
            TapOn(bar->leading->GetGameObject());
        } else {
            Engine::Application::NotifyBackKey();
        }
        host.RunFrames(2);
        EXPECT_NE(Screens()->ActiveScreen(), nullptr) << "the shell is never left without a screen";
        // The limit of 2 s is below the 3 s after which a watchdog would step in. A shell rescued
        // by it would therefore miss this limit, and its log line is ruled out below as well.
        ASSERT_TRUE(host.RunUntil([&] { return HomeIsUp(); }, 2)) << "well before the watchdog's 3 s";
        EXPECT_EQ(Logged("There is no active screen on the shell"), 0);
    }
}

// The search bar as a player uses it: a tap on the field, typing, the Done key.
TEST_F(MatchupsRun, TypingIntoTheSearchFieldFindsASeededOpponentOrShowsTheEmptyResults) {
    StartClient();
    MatchupsScreen* hub = OpenHub();
    ASSERT_TRUE(hub && hub->searchBar && hub->searchBar->inputField);
    // The lambda drives the field through window events, the way the platform delivers them, and
    // not by setting its text. A failed ASSERT inside it returns from the lambda alone, so the
    // test goes on to the waits that follow.
    auto* field = hub->searchBar->inputField;
    auto typeAndSubmit = [&](const std::string& text) {
        TapOn(field->GetGameObject());
        ASSERT_TRUE(field->IsFocused()) << "a tap on the field begins editing";
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        // SDL's text event has a small fixed buffer, so the copy is bounded by its size. A longer
        // text would be cut, and the comparison below would then fail.
        std::snprintf(typed.text.text, sizeof(typed.text.text), "%s", text.c_str());
        Engine::WindowEvents::Dispatch(typed);
        host.RunFrames(2);
        EXPECT_EQ(field->GetText(), text);
        // Done arrives as a Return key, pressed and released. Sending the release too leaves no
        // key held down for the second search.
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event key{};
            key.type = type;
            key.key.keysym.sym = SDLK_RETURN;
            Engine::WindowEvents::Dispatch(key);
        }
        host.RunFrames(2);
    };
    typeAndSubmit("Quill");
    ASSERT_TRUE(host.RunUntil([&] { return hub->SearchResultsRow() != nullptr; }, 5))
        << "the seeded opponent";
    host.RunFor(0.5);
    EXPECT_EQ(hub->SearchResultsRow()->Label->GetText(), "Search results");
    EXPECT_FALSE(hub->emptySearchResults->GetGameObject().ActiveSelf());

    // Typed text is added to what the field holds, so without clearing it the second search would
    // not be for "Nobodyzz" alone.
    field->SetText("");
    host.RunFrames(2);
    typeAndSubmit("Nobodyzz");
    ASSERT_TRUE(host.RunUntil([&] { return hub->emptySearchResults->GetGameObject().ActiveSelf(); }, 5));
    host.RunFor(0.5);
    EXPECT_EQ(hub->SearchResultsRow(), nullptr);
    EXPECT_NE(hub->emptySearchResults->message->GetText().find("Nobodyzz"), std::string::npos)
        << hub->emptySearchResults->message->GetText();
}

// A challenge whose answer is in doubt: the server took it (the stake is
// held, the session made), and a proxy between the two dropped the reply or
// answered 502, 503 or 522 instead. The challenge is not sent again; the
// player's record shows its new session, and the client enters its game.
struct ChallengeInDoubt : MatchupsRun, ::testing::WithParamInterface<int> {
    // Shared with the proxy's handler, which keeps its own hold on the counter. It is atomic
    // because the handler may run on another thread than the test that reads it.
    std::shared_ptr<std::atomic<int>> requests = std::make_shared<std::atomic<int>>(0);
    std::unique_ptr<::TestSupport::RewritingProxy> proxy;

    std::string ClientHostUrl() override {
        proxy = std::make_unique<::TestSupport::RewritingProxy>(
            server->Host(), [requests = requests, status = GetParam()](const std::string& method,
                                                                       const std::string& path, auto& reply) {
                // The method and the end of the path are compared, so other traffic passes through
                // untouched, including the look-ups by which the client finds out what became of
                // its challenge.
                if (method != "POST" || !path.ends_with("/games/request_match")) return;
                // fetch_add returns the count from before: the first request gets 0 and has its
                // reply spoilt, while a later one would go through unharmed but still be counted.
                // A client that sent the challenge twice would thus be seen in the count.
                if (requests->fetch_add(1) > 0) return;
                // Zero is no HTTP status and serves here to mean that the reply is dropped. The
                // other parameters replace the status of a reply whose request the server has
                // already carried out.
                if (status == 0)
                    reply.drop = true;
                else
                    reply.status = status;
            });
        return proxy->Host();
    }
    // The proxy forwards to the server held by the base class. A derived destructor runs before
    // the base's, so the proxy is gone before that server is.
    ~ChallengeInDoubt() override { proxy.reset(); }
};

TEST_P(ChallengeInDoubt, IsSentOnceAndItsGameIsEntered) {
    StartClient({}, "600000");  // Quill answers long after the test
    const auto startBalance = StateData::LastUser().Account;
    MatchupsScreen* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    Net::NWPublicUserBrief quill;
    quill.Username = "Quill";
    hub->OnNewChallengeClick(quill);
    MatchupSetupScreen* setup = nullptr;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return (setup = Top<MatchupSetupScreen>()) && setup->opponentUsernameText->GetText() == "Quill";
        },
        10));
    host.RunFor(0.6);
    setup->riskStepper->Stepper().OnIncrement();
    host.RunFor(0.5);
    setup->startGameButton->OnClick().Invoke();
    // The game can be entered just by finding the new session in the player's record, as the reply
    // naming it did not arrive as sent. The limit of 60 s leaves time for the failed request and
    // that look-up.
    ASSERT_TRUE(host.RunUntil([&] { return SceneIs("Game"); }, 60)) << "the challenge's game is entered";
    // Counted at the proxy and again in the server's log: the first figure is what the client
    // sent, the second what reached the server.
    EXPECT_EQ(*requests, 1) << "the challenge in doubt is sent once";
    EXPECT_EQ(Occurrences(ServerLog(), "POST /v1/games/request_match"), 1);
    ASSERT_NE(StateData::ActiveGameData, nullptr);
    EXPECT_EQ(StateData::ActiveGameData->PlaySessionType, Net::UserPlaySessionType::challenge);
    auto api = ServiceLocator::Get<Net::INetworkApi>();
    // Asks the server for the user instead of relying on the client's copy. The two balances are
    // then compared, which would differ if the client had missed the stake being taken.
    const auto held = host.Run(
        api->ExecuteRequest(std::make_shared<Net::Requests::GetUserRequest>(Net::NWUserProjection::standard)),
        30);
    EXPECT_LT(held.Account, startBalance) << "the stake, held by the server";
    EXPECT_EQ(StateData::LastUser().Account, held.Account) << "the client on the server's figure";
    int challenges = 0;
    for (const auto& session : held.Sessions)
        challenges +=
            session.Type == Net::UserPlaySessionType::challenge && session.OpponentUsername == "Quill";
    EXPECT_EQ(challenges, 1);
}

INSTANTIATE_TEST_SUITE_P(Replies, ChallengeInDoubt, ::testing::Values(0, 503, 502, 522),
                         [](const auto& info) {
                             // The names follow the parameter, such as "ReplyDropped" for 0 and
                             // "Answered503" for 503. gtest requires them to be unique and free of
                             // spaces.
                             return info.param == 0 ? std::string("ReplyDropped")
                                                    : "Answered" + std::to_string(info.param);
                         });

}  // namespace
