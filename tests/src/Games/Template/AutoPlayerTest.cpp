// The developer's stand-in for the player (quorvel --autoplay) against the
// local server's bot: it taps a value button each round, starts the next
// match from wherever the player lands after one, and once its time is up
// starts no more.

#include <gtest/gtest.h>

#include "src/Games/Template/Game/TemplateAutoPlayer.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

using namespace TemplateMatchTests;
using Games::TemplateGame::TemplateAutoPlayer;

namespace {

Engine::Task<bool> ToShell() {
    if (!co_await Common::Navigator::LoadSceneAsync(Common::NavLocations::Shell)) co_return false;
    Common::Navigator::TransitionScene();
    co_return true;
}

}  // namespace

TEST_F(TemplateMatchFixture, TheAutoPlayerPlaysMatchesBackToBack) {
    ASSERT_TRUE(host.Run(ToShell(), 10));
    TemplateAutoPlayer player(Common::Networking::UserPlaySessionType::live, 3600);
    ASSERT_TRUE(host.RunUntil(
        [&] {
            player.Tick();
            return player.MatchesEnded() >= 2;
        },
        600))
        << player.MatchesEnded() << " matches ended";
    EXPECT_EQ(Count("request_match"), 2) << "one start per match";
    EXPECT_GE(Count("/answer"), 6) << "a side needs three points in each";
    EXPECT_TRUE(Logged("Autoplay: match 2 ended"));
    EXPECT_FALSE(Logged("RecoverGame")) << "no round went unanswered";
    EXPECT_FALSE(player.Done());
}

TEST_F(TemplateMatchFixture, TheAutoPlayerStartsNoMatchOnceItsTimeIsUp) {
    ASSERT_TRUE(host.Run(ToShell(), 10));
    TemplateAutoPlayer player(Common::Networking::UserPlaySessionType::live, 1);
    ASSERT_TRUE(host.RunUntil(
        [&] {
            player.Tick();
            return player.Done();
        },
        300));
    EXPECT_EQ(player.MatchesEnded(), 1) << "the match under way is played to its end";
    for (int i = 0; i < 300; ++i) {
        player.Tick();
        host.RunFrames(1);
    }
    EXPECT_EQ(Count("request_match"), 1);
    EXPECT_TRUE(Logged("Autoplay: done after 1 matches"));
}
