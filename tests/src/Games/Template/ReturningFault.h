#pragma once
// A fault that comes back after every recovery, for any game on the
// template game's fixture: every record the server sends is rewritten on
// its way to the client (as a proxy would) to say round 0, so each
// recovery finds the record it reconnected to and the same fault follows.
// The match must still be left for the shell within the recovery's bound
// of attempts.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "src/Games/Shared/States/StateRecoverGame.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"
#include "tests/support/JsonRewrite.h"

namespace TemplateMatchTests {

// Sets every "RoundNumber" in a reply body to 0.
inline void SayRoundZero(std::string& body) {
    Quorvel::TestSupport::RewriteJsonMembers(body, [](std::string_view key, boost::json::value& value) {
        if (key != "RoundNumber" || !value.is_int64()) return false;
        value = 0;
        return true;
    });
}

// Plays a live match of `gameType` whose every record says round 0 and
// expects the exit within the bound: the shell, the last attempt made and
// none past it. Taps nothing: a round-0 record opens no round to tap.
inline void ExpectAReturningFaultReachesTheExit(TemplateMatchFixture& f, const std::string& gameType) {
    using Quorvel::Games::Common::StateRecoverGame;
    StateRecoverGame::SetMaxJitterForTests(0);
    f.api->rewriteReply = [](const std::string&, std::string& body) { SayRoundZero(body); };
    EXPECT_TRUE(f.host.Run(Quorvel::Games::TemplateGame::TemplateMatchStarter::Start(
                               Quorvel::Common::Networking::UserPlaySessionType::live, gameType),
                           10));
    // The bound: 14 attempts of at most a retry's wait and a reconnection's
    // presentation each, far below this.
    const bool left = f.host.RunUntil(
        [] {
            return Quorvel::Common::Navigator::CurrentNavLocation() == Quorvel::Common::NavLocations::Shell;
        },
        900);
    StateRecoverGame::SetMaxJitterForTests(std::nullopt);
    f.api->rewriteReply = nullptr;
    EXPECT_TRUE(left) << "the match is left for the shell";
    EXPECT_TRUE(f.Logged("Recovery Attempt: " + std::to_string(StateRecoverGame::MAX_ATTEMPTS)))
        << "the attempts are counted across the recoveries";
    EXPECT_FALSE(f.Logged("Recovery Attempt: " + std::to_string(StateRecoverGame::MAX_ATTEMPTS + 1)));
}

}  // namespace TemplateMatchTests
