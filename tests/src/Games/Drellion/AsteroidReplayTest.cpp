// An asteroid match played against the local server's bot and then watched
// over real HTTP (GET /games/{id}/watch): the viewer taps the panel's
// button on screen each round ("NEXT ROUND") and at the end ("EXIT REPLAY"),
// and the replay ends in the shell; for a match decided on score, and for
// one the bot's missed round ended (whose end panel explains the time-out).

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Games/Shared/States/WatchableGameStates.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "tests/src/Games/Drellion/AsteroidMatchFixture.h"

namespace AsteroidMatchTests {

// Plays a live match to learn its game id, then opens that id as a watchable session and taps the
// options panel's button until the shell is back. A case acts at both ends: its server arguments
// shape the match before the fixture is built, and its exit message is the text expected on the
// last panel. The live match must end first, because the replay runs on the same host and replaces
// the shared active-game data.
struct ReplayCase {
    const char* name;
    std::vector<std::string> serverArgs;
    const char* exitMessage;
};

struct AsteroidReplay : AsteroidMatchFixture, ::testing::WithParamInterface<ReplayCase> {
    // Runs before the fixture object exists. GetParam() is static and gtest sets the parameter
    // before it constructs the fixture, so the case can be read here.
    static Quorvel::TestSupport::LocalServerOptions Options() {
        Quorvel::TestSupport::LocalServerOptions o;
        o.extraArgs = GetParam().serverArgs;
        return o;
    }
    AsteroidReplay() : AsteroidMatchFixture(Options()) {}
};

TEST_P(AsteroidReplay, AFinishedMatchIsWatchedRoundByRoundAndLeftThroughExitReplay) {
    std::string gameId;
    // The hook taps nothing and only copies the id while the live match's data is set. An absent
    // id becomes an empty string, so the next round tries again.
    beforeTap = [&](int, AsteroidGameManager&) {
        if (gameId.empty() && Common::StateData::ActiveGameData)
            gameId = Common::StateData::ActiveGameData->LoadedGameId.value_or("");
    };
    const Played played = PlayMatch([](Engine::Vector2 at) { Engine::EventSystem::Click(at); }, "");
    ASSERT_FALSE(gameId.empty());
    ASSERT_GE(played.rounds, 1);

    auto active = std::make_shared<Common::Networking::ActiveGameData>();
    active->LoadedGameId = gameId;
    active->GameType = "AsteroidGame";
    active->PlaySessionType = Common::Networking::UserPlaySessionType::watchable;
    // Must be set before GoToGame is spawned, so that the navigation starts with the watchable
    // session and not the live one.
    Common::StateData::ActiveGameData = active;
    // Drops the live match's log, so the checks at the end speak for the replay alone.
    lines.clear();
    Engine::Spawn(Common::Navigator::GoToGame("AsteroidGame", nullptr));

    int nextRounds = 0;
    bool exitTapped = false;
    Engine::Ref<AsteroidGameManager> match;
    const bool left = host.RunUntil(
        [&] {
            if (!match) match = Engine::GameObject::FindObjectOfType<AsteroidGameManager>();
            // The live match has just left the player in the shell, so the location alone would
            // end this loop on its first poll. Only after the exit tap does being there mean that
            // the replay was left.
            if (!match) return exitTapped && Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell;
            auto* panel = match->optionsPopupPanel.Get();
            if (!panel || !panel->ButtonInteractive()) return false;
            const std::string label = match->OptionPanel().buttonText;
            // A tap where the player sees the button.
            const auto at = panel->button->GetGameObject().GetTransform().Position();
            auto* top = Engine::EventSystem::RaycastTop({at.x, at.y});
            bool onButton = false;
            // The ray may hit a child of the button, such as its label, so the parents are climbed
            // until the button is found or the root is passed.
            for (auto* t = top ? &top->GetTransform() : nullptr; t; t = t->Parent())
                if (&t->GetGameObject() == &panel->button->GetGameObject()) onButton = true;
            EXPECT_TRUE(onButton) << label << ": a tap on the button touches " << (top ? top->Name() : "nothing");
            EXPECT_TRUE(at.x > 0 && at.x < 540 && at.y > 0 && at.y < 960) << label << " at " << at.x << "," << at.y;
            if (label == "NEXT ROUND") ++nextRounds;
            if (label == "EXIT REPLAY") {
                if (!exitTapped) Shot(std::string("replay-exit-") + GetParam().name);
                EXPECT_EQ(match->OptionPanel().messageText, GetParam().exitMessage);
                exitTapped = true;
            }
            Engine::EventSystem::Click({at.x, at.y});
            return false;
        },
        300);
    EXPECT_TRUE(exitTapped) << "the replay reached its end";
    EXPECT_TRUE(left) << "EXIT REPLAY leaves the replay for the shell";
    // A lower bound, since a button that stays interactive over several polls is counted at each.
    // A match of 4 rounds needs at least 3.
    EXPECT_GE(nextRounds, played.rounds - 1) << "every round waits for the viewer";
    EXPECT_FALSE(Logged("Exception in game"));
    EXPECT_FALSE(Logged("StateRecoverGame"));
    // Once the shell is back, no runner may still be registered as active.
    EXPECT_FALSE(Games::Common::GameRunner::ActiveGameRunner());
    if (HasFailure())
        for (auto& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AsteroidReplay,
    ::testing::Values(ReplayCase{"OnScore", {}, ""},
                      ReplayCase{"BotTimedOut",
                                 {"--bot-skips", "2", "--round-timer", "1500,1000"},
                                 Games::Common::StateEndWatchableGame::TIMED_OUT_TEXT}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace AsteroidMatchTests
