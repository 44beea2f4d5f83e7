// A magnet match that loses the player mid-round (the app goes to the
// background and comes back): the match recovers from the server's record
// and the board snaps to it without animation (the magnets on the screen
// with the charges left, the prize's stack and number, the pedestal whole),
// and the round is then played on.

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "tests/src/Games/Feldcrank/MagnetMatchFixture.h"

using namespace MagnetMatchTests;

TEST_F(MagnetMatchFixture, AReconnectMidRoundSnapsTheBoardToTheRecord) {
    auto match = StartMatch();
    ASSERT_TRUE(match);
    auto tap = [](Engine::Vector2 at) { Engine::EventSystem::Click(at); };
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 30));
    auto* first = Pick(*match);
    ASSERT_TRUE(first);
    const int spent = first->ButtonValue();
    Tap(*first, tap);
    ASSERT_TRUE(host.RunUntil([&] { return match && match->RoundNumber() == 2 && match->CanInteract; }, 60));
    host.RunFor(1);

    // The board goes stale while the player is away: a magnet off its place
    // with a charge shown, the stack gone, the pedestal faded.
    auto& magnet = *match->playerMagnet;
    magnet.myAnimatorController->GetTransform().SetLocalPosition(magnet.StartPosition);
    magnet.maskTransform->SetSizeDelta({magnet.maskTransform->SizeDelta().x, 50});
    match->tokenSpawner->ResetTokens();
    match->prizeText->SetEnabled(false);
    match->prizePedestal->myImage->SetColor(match->prizePedestal->zeroAlphaColor);
    Shot("magnet-stale");

    Engine::SceneManager::SendApplicationPause(true);
    host.RunFor(0.5);
    Engine::SceneManager::SendApplicationPause(false);
    ASSERT_TRUE(host.RunUntil([&] { return Logged("Recovery End: "); }, 30)) << "the match recovers";
    ASSERT_TRUE(host.RunUntil([&] { return match && match->CanInteract; }, 30));
    Shot("magnet-reconnected");

    const auto& data = match->CurrentGameData.Data;
    ASSERT_EQ(data.GameStatus.RoundNumber, 2);
    const long long prize = data.CurrentRoundData->GameState->Prize;
    EXPECT_EQ(magnet.myAnimatorController->GetTransform().LocalPosition().x, 0)
        << "the magnet is on the screen";
    EXPECT_EQ(magnet.MaskHeight(), 0) << "and empty";
    for (auto& b : magnet.buttons)
        EXPECT_EQ(b->IsButtonEnabled(), b->ButtonValue() != spent) << "charge " << b->ButtonValue();
    EXPECT_EQ(match->tokenSpawner->InPlayCount(), prize) << "the prize's stack is laid again";
    EXPECT_TRUE(match->prizeText->GetGameObject().ActiveSelf());
    EXPECT_EQ(match->prizeText->Shown(), std::to_string(prize));
    EXPECT_EQ(match->prizePedestal->myImage->GetColor().a, match->prizePedestal->originalColor.a);
    EXPECT_FALSE(match->opponentSelection);

    // The round goes on from the snapped board.
    auto* next = Pick(*match);
    ASSERT_TRUE(next);
    EXPECT_NE(next->ButtonValue(), spent);
    Tap(*next, tap);
    ASSERT_TRUE(host.RunUntil(
        [&] { return match && (match->RoundNumber() == 3 || match->GameStatus().IsGameOver); }, 60));
    EXPECT_EQ(Count("/answer"), 2) << "each answer once";
    EXPECT_FALSE(Logged("Exception in game"));
}
