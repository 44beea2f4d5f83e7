// The reveal of a round, once the first round's has played, takes nothing
// from the heap in any of the five games: a match against the local server's
// bot over real HTTP, its requests through the shipped client's pipeline
// (QuorvelApi) as the seeded player, headless at 540 x 960 on the virtual
// clock, each frame of the later reveals counted on its own. The local
// server is a process of its own: nothing it allocates is counted here.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "bench/AllocationSites.h"  // the counting operator new with it
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "src/Games/Shared/GameManager.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Services/Implementations/FakeAuthService.h"
#include "support/LocalServerProcess.h"
#include "support/MatchScene.h"
#include "support/RevealMatches.h"

namespace Quorvel::TestSupport::RevealMatches {
void PrintTo(const MatchCase& game, std::ostream* out) {
    *out << game.gameType;
}
}  // namespace Quorvel::TestSupport::RevealMatches

namespace {

using namespace Quorvel;
using TestSupport::RevealMatches::MatchCase;

class WarmRevealTest : public ::testing::TestWithParam<MatchCase> {
protected:
    Engine::TestHost host;
    std::unique_ptr<TestSupport::LocalServerProcess> server;

    void SetUp() override {
        Engine::Log::SetEchoToStderr(false);
        TestSupport::LocalServerOptions options;
        options.extraArgs = GetParam().serverArgs;
        server = std::make_unique<TestSupport::LocalServerProcess>(options);
        ASSERT_EQ(TestSupport::LocalServerProcess::SeedToken(),
                  Common::Services::FakeAuthService::AUTH_TOKEN);
        TestSupport::SetUpMatchScene(TestSupport::RevealMatches::SeededClientApi(*server, "warm-reveal-test"),
                                     540, 960, GetParam().registerGame);
    }
    void TearDown() override {
        TestSupport::TearDownMatchScene();
        Common::QuorvelClientInfo::Reset();
        server.reset();
        Engine::Log::SetEchoToStderr(true);
    }
};

// Counts every reveal frame after the first round's that the reveal goes on
// through (the frame that leaves it starts the next round or the match's
// end, once a match), and prints where the first one that allocates
// allocated.
TEST_P(WarmRevealTest, AWarmRevealFrameAllocatesNothing) {
    BenchSupport::AllocationSites sites(10'000);
    int counted = 0, reveals = 0;
    long made = 0;
    reveals = TestSupport::RevealMatches::PlayMatch(
        host, GetParam(),
        [&] {
            AllocationCounter::Start();
            sites.Record();
            Engine::Runtime::RunFrame();
            sites.Stop();
            made = AllocationCounter::Stop();
            auto* manager = Engine::GameObject::FindObjectOfType<Games::Common::GameManager>();
            if (!manager ||
                manager->CurrentGameStateType() != Games::Common::GameStateType::TransitionRound) {
                made = 0;  // the frame that left the reveal
                return true;
            }
            if (made > 0) {
                sites.Print("the allocating reveal frame");
                return false;
            }
            ++counted;
            return true;
        },
        120);
    ASSERT_GE(reveals, 0) << "no match was started";
    EXPECT_EQ(made, 0) << "reveal frame " << counted + 1 << " after the first round allocated";
    EXPECT_GT(counted, 10) << "the match had " << reveals << " reveals";
}

INSTANTIATE_TEST_SUITE_P(EachGame, WarmRevealTest, ::testing::ValuesIn(TestSupport::RevealMatches::kCases),
                         [](const auto& info) { return std::string(info.param.gameType); });

}  // namespace
