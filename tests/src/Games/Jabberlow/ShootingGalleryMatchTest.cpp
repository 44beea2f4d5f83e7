// Whole shooting-gallery matches in the game scene against the local
// server's bot, over real HTTP, played by synthetic taps on the fire button
// at chosen sweep positions: the sweep's timing and ends, the answer read
// from the marker, the recharge note, each kind of reveal, the board's
// stacks over a match whose conveyor moves two columns, a match-up entered
// again (the previous round shown again; an answered round frozen). With
// QUORVEL_TEST_PNG_DIR set it saves the screen at load, mid-sweep, mid-climb,
// reveal and end.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "tests/src/Games/Jabberlow/ShootingGalleryMatchFixture.h"

using namespace ShootingGalleryTests;
using Games::ShootingGallery::Monkey;
using Games::ShootingGallery::WaterMeter;

namespace {

// Plays matches end to end and compares what the scene shows with what the server has on record.
// Each fixture starts the server with its own options, to script the bot's shots, the verdicts,
// the conveyor or a failing request; a test then enters a match, waits for a round's sweep to
// open, places or catches the marker, taps fire and runs on. Much of the looking is done inside
// the conditions passed to RunUntil, which sample the manager frame by frame; a condition that may
// outlive the match checks first that the manager still exists.
int AnswerOf(const Record& r, bool previous) {
    const auto& p = r.Data.Player;
    // A missing player, round or interaction comes out as -1, which no shot can equal, since shots
    // start at 0.
    const auto& round = p ? (previous ? p->PreviousRoundData : p->CurrentRoundData) : nullptr;
    return round && round->Interaction ? round->Interaction->Value : -1;
}

// What one round's reveal showed, sampled every frame.
struct RevealWatch {
    float playerClimb = 0, opponentClimb = 0;  // the highest share of the tree reached
    // These are set by or-ing in each sample, so a state seen for a single frame stays recorded.
    bool playerDeactivated = false, opponentDeactivated = false;
    // The climbing loop played while the monkey moved up or down its tree.
    bool playerClimbLoop = false, opponentClimbLoop = false;
    std::set<std::string> banners;
    // The nearest distances start far beyond the screen so that the first sample replaces them; if
    // no token is ever sampled they stay there.
    float nearestPlayerHud = 1e9f, nearestOpponentHud = 1e9f, farthestX = 0;

    // The share is the height above the monkey's cached starting place over the height of its
    // tree: 100 up a climb of 400 gives 0.25. Until the tree's height has been cached the result
    // is 0, which also avoids dividing by zero.
    static float Climb(const Monkey& m) {
        if (m.treeDistanceCached.y <= 0) return 0;
        return (m.monkeyTransform->Position().y - m.onScreenPosCached.y) / m.treeDistanceCached.y;
    }
    static bool Deactivating(const Monkey& m) {
        return m.myAnimatorController->RunningCount(Common::AnimationTriggers::Deactivate) > 0;
    }
    static bool InState(const Monkey& m, const char* state) {
        return m.myAnimatorController->myAnimator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }
    // Needs a live manager and a call in each frame. It keeps extremes, not last values, since the
    // monkeys come back down and the tokens move on before the next round opens.
    void Sample(ShootingGalleryManager& m) {
        playerClimb = std::max(playerClimb, Climb(*m.playerMonkey));
        opponentClimb = std::max(opponentClimb, Climb(*m.opponentMonkey));
        playerDeactivated |= Deactivating(*m.playerMonkey);
        opponentDeactivated |= Deactivating(*m.opponentMonkey);
        playerClimbLoop |= InState(*m.playerMonkey, "Climb");
        opponentClimbLoop |= InState(*m.opponentMonkey, "Climb");
        if (const auto& text = m.centerText->myText->GetText(); !text.empty()) banners.insert(text);
        if (auto* front = m.prizeManager->currentDisplayedTarget.Get()) {
            const auto mine = m.gameHud->playerHud->GetTokenPosition();
            const auto theirs = m.gameHud->opponentHud->GetTokenPosition();
            for (auto* token : front->PileTokens()) {
                const auto p = token->GetTransform().Position();
                nearestPlayerHud = std::min(nearestPlayerHud, std::hypot(p.x - mine.x, p.y - mine.y));
                nearestOpponentHud = std::min(nearestOpponentHud, std::hypot(p.x - theirs.x, p.y - theirs.y));
                farthestX = std::max(farthestX, std::abs(p.x - m.CenterScreenPoint->Position().x));
            }
        }
    }
};

}  // namespace

// With the bot's first shots at 10 and 50, the water works out as follows: the player goes 100 -
// 75 + 25 = 50, then 50 - 30 + 25 = 45; the bot goes 100 - 10 + 10 = 100, then 100 - 50 + 25 = 75.
// So the first recharge differs between the two sides and the second is the same for both.
struct ShootingGalleryLiveMatch : ShootingGalleryMatchFixture {
    ShootingGalleryLiveMatch()
        // Round timers far longer than the slowest frames take to bring a
        // round in: the server's timers run on the real clock, the frames on
        // the virtual one, and each round here ends at its answers.
        : ShootingGalleryMatchFixture(
              ServerWith({"--game-option", "bot-shots=10,50,40", "--round-timer", "120000,60000"})) {}
};

// The player shoots 75 of 100, 30 of 50 and (a marker stopped at 42.7) 42
// of 45, then half of what it holds, until the match ends.
TEST_F(ShootingGalleryLiveMatch, AWholeMatchIsPlayedByStoppingTheSweepAndEndsInTheShell) {
    auto match = Enter(SessionType::live);
    ASSERT_TRUE(match);
    const std::string gameId = *Common::StateData::ActiveGameData->LoadedGameId;
    host.RunFor(0.3);
    Shot("gallery-load");
    std::map<int, double> riseSeconds;  // round -> seconds from empty to full
    std::map<int, std::string> notes;
    std::map<int, int> sent;
    bool sawExactTop = false, sawExactBottom = false;
    int taps = 0;
    std::int64_t verdictAt = -1, endAt = -1;
    bool mysteryShot = false;
    std::string endBanner;
    bool playerWinLoop = false, opponentWinLoop = false;  // the end's winning loop played
    bool climbShot = false;
    for (int round = 1; round <= 9; ++round) {
        // Ends on the open round or on the match being over, so only a timeout fails the
        // assertion, and the check after it tells the two apart. The round number is compared so
        // that the round before cannot be taken for this one.
        const bool opened = host.RunUntil(
            [&] {
                if (!match || Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell)
                    return true;
                return match->CanInteract && match->RoundNumber() == round &&
                       match->playerWaterMeter->waterSelectionEnabled;
            },
            60);
        ASSERT_TRUE(opened);
        if (!match || !match->CanInteract) break;
        notes[round] = match->LastRechargeNote();
        WaterMeter& meter = *match->playerWaterMeter;
        const int water = meter.currentWater;
        if (round <= 2) {
            // One whole rise and fall of the marker, on the virtual clock.
            const double start = Engine::Time::GameTime() - Engine::Time::DeltaTime();
            // The comparison is exact, so the marker must stand on the full mark for a frame and
            // not merely turn near it.
            ASSERT_TRUE(
                host.RunUntil([&] { return meter.waterSelectionLevel == static_cast<float>(water); }, 5));
            // The start lies one frame before the sweep was seen to be open, so that the frame
            // that was already running is counted in the rise.
            riseSeconds[round] = Engine::Time::GameTime() - start;
            sawExactTop = true;
            if (round == 2) Shot("gallery-midsweep");
            ASSERT_TRUE(host.RunUntil([&] { return meter.waterSelectionLevel == 0.0f; }, 5));
            sawExactBottom = true;
        }
        int expected = 0;
        if (round == 3) {
            // By the sums the player has 45 here, but a sweep moves in steps and may be caught a
            // little past 75 or 30, which leaves a little less; 43 still holds a marker at 42.7.
            ASSERT_GE(water, 43);
            // The sweep is stopped before the marker is set, or the next frame would move it. 42.7
            // must be sent as 42, so an answer rounded to 43 would fail.
            meter.waterSelectionEnabled = false;
            meter.waterSelectionLevel = 42.7f;
            expected = 42;
        } else {
            const float target = round == 1 ? 75.0f : round == 2 ? 30.0f : static_cast<float>(water) / 2;
            // After the measured fall to 0, this waits for the marker to climb again, as
            // WaitForSweepAt accepts a rising marker and not a falling one.
            ASSERT_TRUE(WaitForSweepAt(match, target, 5));
            expected = static_cast<int>(std::floor(meter.waterSelectionLevel));
        }
        TapFire(*match);
        ++taps;
        EXPECT_FALSE(meter.waterSelectionEnabled) << "the tap stops the marker at once";
        host.RunFor(0.05);
        EXPECT_EQ(meter.waterSelectionLevel, static_cast<float>(expected))
            << "round " << round << " shows its answer";
        sent[round] = expected;
        // The reveal, and the end when it comes.
        host.RunUntil(
            [&] {
                if (!match || Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell)
                    return true;
                const std::string banner = match->centerText->myText->GetText();
                const std::string shared = match->sharedCentralText->myText->GetText();
                const std::int64_t frame = Engine::Time::FrameCount();
                // Set once for the whole match, by the first round that was won or lost; a tie's
                // banner does not count.
                if (verdictAt < 0 && (banner == "GREAT!" || banner == "UH OH...")) verdictAt = frame;
                if (verdictAt >= 0 && frame == verdictAt + 20) Shot("gallery-reveal");
                if (endAt < 0 && (shared == "YOU WON!" || shared == "TIE GAME!" || shared.ends_with("\nWON")))
                    endAt = frame;
                if (endAt >= 0 && endBanner.empty()) endBanner = shared;
                if (!climbShot && RevealWatch::InState(*match->playerMonkey, "Climb") &&
                    RevealWatch::Climb(*match->playerMonkey) > 0.5f) {
                    climbShot = true;
                    Shot("gallery-climb");
                }
                playerWinLoop |= RevealWatch::InState(*match->playerMonkey, "Winning");
                opponentWinLoop |= RevealWatch::InState(*match->opponentMonkey, "Winning");
                if (endAt >= 0 && frame == endAt + 30) Shot("gallery-end");
                if (!mysteryShot && match->prizeManager->currentDisplayedTarget &&
                    match->prizeManager->MysteryValueOnDeck()) {
                    mysteryShot = true;
                    Shot("gallery-mystery");
                }
                return match->RoundNumber() > round && match->CanInteract;
            },
            60);
        if (round >= 1 && round <= 3) {
            const Record r = Read(gameId);
            const bool decided = r.Data.GameStatus.RoundNumber > round || r.Data.GameStatus.IsGameOver;
            EXPECT_TRUE(decided);
            // Once the server has moved on to a later round, this round's answer is under the
            // previous round; if the match ended with this round, it is still under the current
            // one.
            EXPECT_EQ(r.Data.GameStatus.RoundNumber > round ? AnswerOf(r, true) : AnswerOf(r, false),
                      expected)
                << "round " << round << " sent the marker's whole number";
        }
    }
    ASSERT_TRUE(host.RunUntil(
        [] { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }, 60))
        << "the match ends and the player is back in the shell";
    // Both give the same speed, about 78 water a second: 100 / 1.27 is 78.7 and 50 / 0.64 is 78.1,
    // so half the water takes half the time.
    EXPECT_NEAR(riseSeconds[1], 1.27, 0.04) << "a sweep over 100 water";
    EXPECT_NEAR(riseSeconds[2], 0.64, 0.04) << "a sweep over 50 water";
    EXPECT_TRUE(sawExactTop && sawExactBottom);
    EXPECT_EQ(notes[1], "") << "round 1 gives no water back";
    EXPECT_EQ(notes[2], "+25 water for you\n+10 water for your opponent")
        << "the bot shot 10 from a full meter: only 10 came back";
    EXPECT_EQ(notes[3], "+25 water\nfor both players");
    EXPECT_GE(verdictAt, 0);
    EXPECT_GE(endAt, 0);
    EXPECT_EQ(Count("/answer"), taps) << "one answer per tap, never sent twice";
    EXPECT_FALSE(Logged("Unable to load game"));
    EXPECT_FALSE(Logged("RecoverGame")) << "the match never needed recovering";
    EXPECT_FALSE(Logged("Exception in game"));
    EXPECT_FALSE(Logged("The prize drop did not end"));
    // Compared both ways: a tie must leave both loops unplayed, and a win must play the winner's
    // alone.
    EXPECT_EQ(playerWinLoop, endBanner == "YOU WON!") << "the winner's monkey loops its win; " << endBanner;
    EXPECT_EQ(opponentWinLoop, endBanner.ends_with("\nWON"));
    EXPECT_FALSE(Logged("parameter 'Enact'")) << "the monkeys' animator has the climb's flag";
    EXPECT_FALSE(Logged("parameter 'Winning'"));
}

// A drop that outlasts the round preparation's bound is logged, and the
// round opens all the same.
TEST_F(ShootingGalleryLiveMatch, ARoundGoesOnWhenThePrizeDropOutlastsItsBound) {
    auto match = Enter(SessionType::live);
    ASSERT_TRUE(match);
    // Set before the first round's preparation reaches the drop; the stack needs longer than 0.1 s
    // to fall, so the bound runs out first.
    match->prizeDropTimeLimit = 0.1f;
    ASSERT_TRUE(host.RunUntil(
        [&] { return match && match->CanInteract && match->playerWaterMeter->waterSelectionEnabled; }, 60));
    EXPECT_TRUE(Logged("The prize drop did not end within 0.1 s; the round goes on."));
    EXPECT_FALSE(match->prizeManager->PrizeDropped()) << "the round opened while the stack was still falling";
    ASSERT_TRUE(host.RunUntil([&] { return match && match->prizeManager->PrizeDropped(); }, 10))
        << "and the drop finishes on its own";
    EXPECT_FALSE(Logged("Exception in game"));
}

// The reveal shows the server's verdict, whatever the shots say.
struct ShootingGalleryReveals : ShootingGalleryMatchFixture {
    // Rounds 1, 3 and 4 have a verdict the shots alone would not give: 40 against 40 goes to the
    // player, 30 against 10 is a tie and 10 against 40 is the player's. Round 2 has none set, and
    // its 0 against 0 ties by itself.
    ShootingGalleryReveals()
        : ShootingGalleryMatchFixture(ServerWith({"--game-option", "bot-shots=40,0,10,40", "--game-option",
                                                  "verdicts=1:player,3:tie,4:player"})) {}
};

TEST_F(ShootingGalleryReveals, EachRoundShowsTheServersVerdictWithClimbsInProportionToTheShots) {
    struct Case {
        const char* what;
        int shot;
        float playerClimb, opponentClimb;
        bool playerDeactivated, opponentDeactivated;
        const char* banner;
        enum { ToPlayer, OffScreen } tokens;
    };
    // Each climb is the shot over the larger of the two: 10 against 30 gives 1/3, 10 against 40
    // gives 0.25, the larger shot reaches 1, and 0 against 0 climbs nowhere.
    const Case cases[] = {
        {"equal shots, the player's by the server's word", 40, 1, 1, false, true, "GREAT!", Case::ToPlayer},
        {"both 0: a tie, no climb", 0, 0, 0, true, true, "TIE ROUND, NO COINS", Case::OffScreen},
        {"a tie the server called on unequal shots", 30, 1, 1.0f / 3, true, true, "TIE ROUND, NO COINS",
         Case::OffScreen},
        {"a win with the smaller shot", 10, 0.25f, 1, false, true, "GREAT!", Case::ToPlayer},
    };
    auto match = Enter(SessionType::live);
    ASSERT_TRUE(match);
    int round = 0;
    for (const auto& c : cases) {
        ++round;
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(host.RunUntil(
            [&] { return match && match->CanInteract && match->playerWaterMeter->waterSelectionEnabled; },
            60));
        ASSERT_EQ(match->RoundNumber(), round);
        WaterMeter& meter = *match->playerWaterMeter;
        // Kept before the tap, as the meter's water changes with the shot and again with the
        // recharge.
        const int playerWater = meter.currentWater;
        meter.waterSelectionEnabled = false;
        meter.waterSelectionLevel = static_cast<float>(c.shot);
        TapFire(*match);
        RevealWatch watch;
        // The column once the reveal is over (the front stack parked) and before the next recharge.
        float columnAfter = -1;
        ASSERT_TRUE(host.RunUntil(
            [&] {
                if (!match) return true;
                watch.Sample(*match);
                // A banner seen and no front stack left mark that moment; the test for a negative
                // value keeps the first reading only.
                if (!watch.banners.empty() && !match->prizeManager->currentDisplayedTarget && columnAfter < 0)
                    columnAfter = meter.currentWaterLevelRect->SizeDelta().y;
                return match->RoundNumber() > round && match->CanInteract;
            },
            60));
        EXPECT_NEAR(watch.playerClimb, c.playerClimb, 0.02);
        EXPECT_NEAR(watch.opponentClimb, c.opponentClimb, 0.02);
        EXPECT_EQ(watch.playerDeactivated, c.playerDeactivated);
        EXPECT_EQ(watch.opponentDeactivated, c.opponentDeactivated);
        EXPECT_EQ(watch.playerClimbLoop, c.playerClimb > 0) << "the climb plays its loop while it moves";
        EXPECT_EQ(watch.opponentClimbLoop, c.opponentClimb > 0);
        EXPECT_TRUE(watch.banners.count(c.banner))
            << "the banner said " << ::testing::PrintToString(watch.banners);
        if (c.tokens == Case::ToPlayer) {
            EXPECT_LT(watch.nearestPlayerHud, 20) << "the stack's tokens reach the player's panel";
            EXPECT_GT(watch.nearestOpponentHud, 50);
        } else {
            // farthestX is measured from the screen's centre, so half the width is its edge.
            EXPECT_GT(watch.farthestX, Engine::Renderer::Width() / 2.0f) << "the tokens leave the screen";
            EXPECT_GT(watch.nearestPlayerHud, 50);
            EXPECT_GT(watch.nearestOpponentHud, 50);
        }
        // In round 1, a shot of 40 from a full meter of 100 leaves 60, and the column must stand
        // at 0.6 of its full height.
        EXPECT_NEAR(columnAfter,
                    meter.maxMeterHeight * static_cast<float>(playerWater - c.shot) / meter.maxWater, 0.5)
            << "the column drains by the shot (not at all for 0)";
    }
    const Record r = Read(*Common::StateData::ActiveGameData->LoadedGameId);
    EXPECT_EQ(r.Data.Opponent->Score, 0) << "the bot took no round";
    EXPECT_EQ(match->gameHud->opponentHud->currentScore, 0);
    EXPECT_EQ(match->gameHud->playerHud->currentScore, r.Data.Player->Score);
    EXPECT_FALSE(Logged("Exception in game"));
    EXPECT_FALSE(Logged("parameter 'Enact'")) << "the monkeys' animator has the climb's flag";
    EXPECT_FALSE(Logged("parameter 'Winning'"));
}

// With the conveyor moving two columns a round, the stacks it passes by go
// back to the pool: the board never holds more than its columns.
struct ShootingGalleryTwoColumns : ShootingGalleryMatchFixture {
    ShootingGalleryTwoColumns()
        : ShootingGalleryMatchFixture(ServerWith({"--game-option", "auto-progression=2"})) {}
};

TEST_F(ShootingGalleryTwoColumns, AMatchWithAMoveOfTwoKeepsTheStacksInPlayBounded) {
    auto match = Enter(SessionType::live);
    ASSERT_TRUE(match);
    // The rounds variable holds the last round answered, which keeps the condition from tapping
    // again in a later frame of the same round.
    int most = 0, rounds = 0;
    std::set<int> fronts;
    // The condition plays the match itself: it answers each round as it opens and ends the run
    // only at the shell, so once the manager is gone it just waits.
    const bool finished = host.RunUntil(
        [&] {
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            if (!match) return false;
            const auto& board = *match->prizeManager;
            most = std::max(most, board.StacksInPlay());
            if (auto* front = board.currentDisplayedTarget.Get())
                fronts.insert(front->GetPrizeData().RoundNumber);
            auto& meter = *match->playerWaterMeter;
            if (match->CanInteract && meter.waterSelectionEnabled && match->RoundNumber() > rounds) {
                rounds = match->RoundNumber();
                EXPECT_EQ(board.moveDistance, 2);
                meter.waterSelectionEnabled = false;
                // The division is between whole numbers, so 100 gives 33 and the marker stands on
                // a whole level.
                meter.waterSelectionLevel = static_cast<float>(meter.currentWater / 3);
                TapFire(*match);
            }
            return false;
        },
        400);
    ASSERT_TRUE(finished);
    EXPECT_GE(rounds, 3);
    // The manager may already be gone with its scene, and the limit is then 5 columns.
    EXPECT_LE(most, match ? match->prizeManager->numberOfCols : 5);
    for (int r = 1; r <= rounds; ++r)
        EXPECT_TRUE(fronts.count(r)) << "round " << r << "'s stack came to the front";
    EXPECT_FALSE(fronts.count(0)) << "no passed-by stack was ever the prize";
    EXPECT_FALSE(Logged("Exception in game"));
}

// The finished-loading post fails three times (each call is two attempts):
// the load goes into recovery, which snaps the board to the record, and play
// goes on from there.
struct ShootingGalleryRecovery : ShootingGalleryMatchFixture {
    // Static, because it supplies the base class's argument before the fixture itself has been
    // built.
    static TestSupport::LocalServerOptions Options() {
        TestSupport::LocalServerOptions o;
        o.fail = {"/games/match-1/event=503,6"};
        return o;
    }
    ShootingGalleryRecovery() : ShootingGalleryMatchFixture(Options()) {}
};

TEST_F(ShootingGalleryRecovery, ALoadThatFailsIntoRecoverySnapsTheBoardToTheRecordAndPlayGoesOn) {
    auto match = Enter(SessionType::live);
    ASSERT_TRUE(match);
    // The log line is part of the condition, since an ordinary load would open the round just as
    // well and prove nothing about recovery.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return match && Logged("Recovery End") && match->CanInteract &&
                   match->playerWaterMeter->waterSelectionEnabled;
        },
        120))
        << "the load failed into recovery and the round opened after it";
    const auto& board = *match->prizeManager;
    ASSERT_TRUE(board.currentDisplayedTarget);
    EXPECT_EQ(board.currentDisplayedTarget->GetPrizeData().RoundNumber, 1);
    EXPECT_EQ(board.moveDistance, 1) << "the conveyor moves again after the snap";
    // The front stack is left out because it has left the row for its drop by the time the round
    // opens.
    for (const auto& stack : board.usedPrizes)
        if (stack && stack.Get() != board.currentDisplayedTarget.Get())
            EXPECT_FLOAT_EQ(stack->GetGameObject().GetTransform().Position().x, stack->targetPosition.x)
                << "column " << stack->Col << " stands in its place";
    EXPECT_EQ(match->playerWaterMeter->currentWater, 100);
    EXPECT_EQ(match->opponentWaterMeter->currentWater, 100);
    EXPECT_FALSE(match->opponentWaterMeter->IsSelectionShown()) << "the opponent's choice stays hidden";
    EXPECT_TRUE(match->waterSelectionButton->isOn);
    EXPECT_TRUE(match->waterSelectionButton->IsButtonEnabled());
    match->playerWaterMeter->waterSelectionEnabled = false;
    match->playerWaterMeter->waterSelectionLevel = 30;
    TapFire(*match);
    // Round 2 opening shows that the answer given after the recovery was taken and that the board
    // went on to its next prize.
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return match && match->RoundNumber() == 2 && match->CanInteract &&
                   match->playerWaterMeter->waterSelectionEnabled;
        },
        60));
    ASSERT_TRUE(board.currentDisplayedTarget);
    EXPECT_EQ(board.currentDisplayedTarget->GetPrizeData().RoundNumber, 2);
    EXPECT_EQ(Count("/answer"), 1);
    EXPECT_FALSE(Logged("Exception in game"));
}
