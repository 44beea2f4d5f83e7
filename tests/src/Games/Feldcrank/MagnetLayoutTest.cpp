// Where the magnet game's words stand while a whole match is played against
// the local server's bot: the prize number over the stack and the round's
// shared banner ("LOCKED & LOADED!", then the winner) are never drawn over
// each other, in any frame. With QUORVEL_TEST_PNG_DIR set it saves the
// screen while both show.

#include <gtest/gtest.h>

#include "tests/src/Games/Feldcrank/MagnetMatchFixture.h"
#include "tests/src/Games/Scene/InkBox.h"

using namespace MagnetMatchTests;

TEST_F(MagnetMatchFixture, ThePrizeNumberAndTheSharedBannerNeverCoverEachOther) {
    auto match = StartMatch();
    ASSERT_TRUE(match);
    int lastTappedRound = -1, bothShown = 0, overlaps = 0;
    std::string firstOverlap;
    bool shot = false;
    const bool finished = host.RunUntil(
        [&] {
            if (InShell()) return true;
            if (!match) return false;
            const auto banner = SceneTests::InkBox(*match->sharedCentralText->myText);
            const auto prize = SceneTests::InkBox(*match->prizeText->textElement);
            if (banner && prize) {
                ++bothShown;
                if (!shot && match->sharedCentralText->myText->GetText() == "LOCKED & LOADED!" &&
                    match->sharedCentralText->parentAnimController->GetTransform().LocalScale().x > 0.95f) {
                    shot = true;
                    Shot("magnet-locked-and-prize");
                }
                if (SceneTests::Overlap(*banner, *prize) && overlaps++ == 0)
                    firstOverlap = "\"" + match->sharedCentralText->myText->GetText() + "\" " +
                                   SceneTests::Describe(*banner) + " over the prize \"" +
                                   match->prizeText->textElement->GetText() + "\" " +
                                   SceneTests::Describe(*prize);
            }
            const int round = match->RoundNumber();
            if (match->CanInteract && round != lastTappedRound) {
                if (match->tokenSpawner->InPlayCount() == 0) return false;  // the drop has not landed yet
                lastTappedRound = round;
                auto* button = Pick(*match);
                if (button)
                    EXPECT_TRUE(Tap(*button, [](Engine::Vector2 at) { Engine::EventSystem::Click(at); }));
            }
            return false;
        },
        600);
    ASSERT_TRUE(finished) << "the match ends and the player is back in the shell";
    EXPECT_GT(bothShown, 0) << "the banner came up while the prize number showed";
    EXPECT_EQ(overlaps, 0) << firstOverlap;
}
