// Where the shooting gallery's words stand in a match against the local
// server's bot: the note of the water given back between rounds never
// covers the round's instruction, from the round's preparation until the
// note has gone. With QUORVEL_TEST_PNG_DIR set it saves the screen as a
// round with a note opens.

#include <gtest/gtest.h>

#include "tests/src/Games/Jabberlow/ShootingGalleryMatchFixture.h"
#include "tests/src/Games/Scene/InkBox.h"

using namespace ShootingGalleryTests;

struct ShootingGalleryLayout : ShootingGalleryMatchFixture {
    ShootingGalleryLayout()
        : ShootingGalleryMatchFixture(ServerWith({"--game-option", "bot-shots=10,50,40", "--game-option",
                                                  "gallery-rounds=3", "--round-timer", "120000,60000"})) {}
};

TEST_F(ShootingGalleryLayout, TheRechargeNoteNeverCoversTheRoundsInstruction) {
    auto match = Enter(SessionType::live);
    ASSERT_TRUE(match);
    int notedRounds = 0, bothShown = 0, overlaps = 0;
    std::string firstOverlap;
    for (int round = 1; round <= 3; ++round) {
        bool shot = false;
        bool seenNote = false;
        // From the round's preparation until its input opens and the note has gone.
        const bool opened = host.RunUntil(
            [&] {
                if (!match || Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell)
                    return true;
                const auto note = SceneTests::InkBox(*match->centerSubtext->myText);
                const auto instruction = SceneTests::InkBox(*match->guiTimer->myText);
                seenNote |= note.has_value();
                if (note && instruction) {
                    ++bothShown;
                    // Once the instruction has come up whole.
                    if (!shot && match->CanInteract && instruction->width > 200) {
                        shot = true;
                        Shot("gallery-note-round-" + std::to_string(round));
                    }
                    if (SceneTests::Overlap(*note, *instruction) && overlaps++ == 0)
                        firstOverlap = "round " + std::to_string(round) + ": the note " +
                                       SceneTests::Describe(*note) + " over \"" +
                                       match->guiTimer->myText->GetText() + "\" " +
                                       SceneTests::Describe(*instruction);
                }
                return match->CanInteract && match->RoundNumber() == round &&
                       match->playerWaterMeter->waterSelectionEnabled && !note;
            },
            60);
        ASSERT_TRUE(opened);
        if (!match || !match->CanInteract) break;
        notedRounds += seenNote ? 1 : 0;
        ASSERT_TRUE(WaitForSweepAt(match, 10, 10));
        TapFire(*match);
        host.RunUntil([&] { return !match || match->RoundNumber() > round || !match->CanInteract; }, 60);
    }
    EXPECT_GE(notedRounds, 2) << "rounds 2 and 3 give water back";
    EXPECT_GT(bothShown, 0) << "the note still showed as the round's instruction came up";
    EXPECT_EQ(overlaps, 0) << firstOverlap;
}
