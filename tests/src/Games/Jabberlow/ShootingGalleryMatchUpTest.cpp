// A shooting-gallery match-up left and entered again, against the local
// server's bot over real HTTP: entered in round 2 before the player has
// answered, the board is laid out from round 1 and shows it again; entered
// after the player has answered round 2 (the bot never answers it), round 1
// is not shown again: the board is laid out from round 2, and the meter
// stays frozen at the answer, with no sweep and no fire button.

#include <gtest/gtest.h>

#include "src/Games/Shared/GameState.h"
#include "tests/src/Games/Jabberlow/ShootingGalleryMatchFixture.h"

using namespace ShootingGalleryTests;

struct ShootingGalleryMatchUp : ShootingGalleryMatchFixture {
    ShootingGalleryMatchUp() : ShootingGalleryMatchFixture(ServerWith({"--bot-skips", "2"})) {}

    // Stops the marker at `level`, taps, and leaves for the shell once the
    // player waits for the opponent.
    void AnswerAndLeave(Engine::Ref<ShootingGalleryManager>& match, int level) {
        ASSERT_TRUE(host.RunUntil(
            [&] { return match && match->CanInteract && match->playerWaterMeter->waterSelectionEnabled; },
            60));
        match->playerWaterMeter->waterSelectionEnabled = false;
        match->playerWaterMeter->waterSelectionLevel = static_cast<float>(level);
        TapFire(*match);
        ASSERT_TRUE(
            host.RunUntil([&] { return match && match->OptionPanel().buttonText == "Back to Matchups"; }, 60))
            << "the turn is played and the player waits for the opponent";
        match->PressOptionPanelButton();
        ASSERT_TRUE(host.RunUntil(
            [] { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }, 30));
    }
    // The round of the first front stack laid out after entering, and whether
    // the previous round was to be shown again then.
    std::pair<int, bool> FirstLayout(Engine::Ref<ShootingGalleryManager>& match) {
        std::pair<int, bool> seen{-1, false};
        host.RunUntil(
            [&] {
                if (!match) return false;
                if (auto* front = match->prizeManager->currentDisplayedTarget.Get()) {
                    seen = {front->GetPrizeData().RoundNumber, match->ShouldReplayPreviousRound()};
                    return true;
                }
                return false;
            },
            30);
        return seen;
    }
};

TEST_F(ShootingGalleryMatchUp, EnteredAgainItReplaysTheLastRoundOnlyBeforeTheAnswerAndFreezesAnAnsweredOne) {
    auto match = Enter(SessionType::challenge);
    ASSERT_TRUE(match);
    const auto active = *Common::StateData::ActiveGameData;
    AnswerAndLeave(match, 20);
    for (int i = 0; i < 10 && Read(*active.LoadedGameId).Data.GameStatus.RoundNumber < 2; ++i) {
    }
    ASSERT_GE(Read(*active.LoadedGameId).Data.GameStatus.RoundNumber, 2) << "the bot has played round 1";

    match = Reenter(active, match);
    ASSERT_TRUE(match);
    const auto [replayedRound, replaying] = FirstLayout(match);
    EXPECT_TRUE(replaying);
    EXPECT_EQ(replayedRound, 1) << "the board is laid out from the round played last";
    ASSERT_TRUE(host.RunUntil(
        [&] { return match && match->OptionPanel().buttonText == "See Opponent's Choice"; }, 30));
    match->PressOptionPanelButton();
    ASSERT_TRUE(host.RunUntil(
        [&] { return match && match->CanInteract && match->playerWaterMeter->waterSelectionEnabled; }, 60));
    ASSERT_TRUE(match->prizeManager->currentDisplayedTarget);
    EXPECT_EQ(match->prizeManager->currentDisplayedTarget->GetPrizeData().RoundNumber, 2);
    EXPECT_EQ(match->playerWaterMeter->currentWater, 100) << "80 left after round 1, and 20 of 25 came back";

    AnswerAndLeave(match, 37);
    match = Reenter(active, match);
    ASSERT_TRUE(match);
    const auto [shownRound, replayingNow] = FirstLayout(match);
    EXPECT_FALSE(replayingNow);
    EXPECT_EQ(shownRound, 2) << "an answered round is laid out from itself";
    // Round 1 was seen before round 2 was answered: it is not shown again,
    // and the player waits for the opponent on the board of round 2.
    ASSERT_TRUE(
        host.RunUntil([&] { return match && match->OptionPanel().buttonText == "Back to Matchups"; }, 60));
    EXPECT_FALSE(Games::Common::MatchUpGameState::IsReplayingPreviousRound);
    ASSERT_TRUE(match->prizeManager->currentDisplayedTarget);
    EXPECT_EQ(match->prizeManager->currentDisplayedTarget->GetPrizeData().RoundNumber, 2);
    host.RunFor(2);
    ASSERT_TRUE(match);
    const auto& meter = *match->playerWaterMeter;
    EXPECT_FALSE(meter.waterSelectionEnabled) << "no sweep";
    EXPECT_TRUE(meter.IsSelectionShown());
    EXPECT_EQ(meter.GetCurrentWaterSelection(), 37) << "the meter stays at the answer";
    EXPECT_FALSE(match->waterSelectionButton->isOn);
    EXPECT_FALSE(match->waterSelectionButton->IsButtonEnabled());
    EXPECT_EQ(match->waterSelectionButton->myAnimController->GetGameObject().GetTransform().LocalScale().x, 0)
        << "the fire button is not on screen";
    EXPECT_EQ(Count("/answer"), 2);
    EXPECT_FALSE(Logged("Exception in game"));
}

// A challenge left after its first round and taken up again, as after a
// restart, played on by taps through the hit test alone: the panel's
// "See Opponent's Choice" takes its tap (no hidden button over it catches
// it), and every later round's Fire! is tapped until the match ends.
struct ShootingGalleryChallengeTakenUp : ShootingGalleryMatchFixture {};

TEST_F(ShootingGalleryChallengeTakenUp, IsPressedOnThroughTheHitTestToItsEnd) {
    auto match = Enter(SessionType::challenge);
    ASSERT_TRUE(match);
    const auto active = *Common::StateData::ActiveGameData;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            return match && match->CanInteract && match->playerWaterMeter->waterSelectionEnabled &&
                   match->waterSelectionButton->IsLookShown();
        },
        60));
    TapFire(*match);
    ASSERT_TRUE(
        host.RunUntil([&] { return match && match->OptionPanel().buttonText == "Back to Matchups"; }, 60));
    host.RunFor(1);  // the panel has come on
    TapOptionPanelButton(*match);
    ASSERT_TRUE(host.RunUntil(
        [] { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }, 30));
    ASSERT_TRUE(
        host.RunUntil([&] { return Read(*active.LoadedGameId).Data.GameStatus.RoundNumber >= 2; }, 30))
        << "the opponent has played round 1";

    match = Reenter(active, match);
    ASSERT_TRUE(match);
    bool seenOpponent = false, ended = false;
    int firedRound = -1;
    const bool finished = host.RunUntil(
        [&] {
            if (Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell) return true;
            if (!match) return false;
            const std::string central = match->sharedCentralText->myText->GetText();
            if (central == "YOU WON!" || central == "TIE GAME!" || central.ends_with("\nWON")) ended = true;
            if (!seenOpponent && match->OptionPanel().buttonText == "See Opponent's Choice") {
                host.RunFor(1);  // the panel has come on
                TapOptionPanelButton(*match);
                seenOpponent = true;
                return false;
            }
            if (match->CanInteract && match->playerWaterMeter->waterSelectionEnabled &&
                match->RoundNumber() != firedRound && match->waterSelectionButton->IsLookShown()) {
                firedRound = match->RoundNumber();
                TapFire(*match);
            }
            return false;
        },
        300);
    EXPECT_TRUE(seenOpponent) << "the opponent's choice was asked for by a tap";
    EXPECT_TRUE(finished) << "the match goes on to its end and back to the shell";
    EXPECT_TRUE(ended) << "the match ended on its result";
    EXPECT_FALSE(Logged("Exception in game"));
}
