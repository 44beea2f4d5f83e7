// A live round of every game follows the server's clock. The record that
// opens a round says how much of it the server has left when it is read;
// the time the client then spends preparing the round is gone too, so input
// closes when the server's time ends, not that long after. And an answer that
// still comes too late, refused as the match having ended, ends on the
// match's result as an untapped round does, never straight home.
//
// The server's timers run on the real clock and the client's frames on the
// virtual one, so the records are rewritten on their way to the client (as a
// proxy would) to say how long the round has: the client's view of the time
// is then set by the test alone.

#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "src/Games/Drellion/Game/AsteroidGameManager.h"
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryManager.h"
#include "src/Games/Ombrith/Game/OmbrithManager.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Games/Scene/InteractionArea.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

namespace TemplateMatchTests {
namespace {

using Net = Common::Networking::UserPlaySessionType;

// Sets every running round's timers in a reply body: main to `mainMs`, the
// alert to none.
void SayRoundTime(std::string& body, int mainMs) {
    namespace json = boost::json;
    json::error_code ec;
    json::value doc = json::parse(body, ec);
    if (ec) return;
    auto walk = [&](auto& self, json::value& v) -> void {
        if (v.is_object()) {
            auto& o = v.as_object();
            if (auto* main = o.if_contains("MainTimer"); main && main->is_int64() && main->as_int64() > 0) {
                *main = mainMs;
                if (auto* alert = o.if_contains("AlertTimer")) *alert = 0;
                if (auto* possible = o.if_contains("PossibleTimer")) *possible = mainMs;
            }
            for (auto& [key, child] : o) self(self, child);
        } else if (v.is_array()) {
            for (auto& child : v.as_array()) self(self, child);
        }
    };
    walk(walk, doc);
    body = json::serialize(doc);
}

struct RoundClockFixture : TemplateMatchFixture, ::testing::WithParamInterface<const char*> {
    explicit RoundClockFixture(const TestSupport::LocalServerOptions& o = {}) : TemplateMatchFixture(o) {
        Games::AsteroidGame::AsteroidGameManager::Register();
        Games::MagnetGame::MagnetGameManager::Register();
        Games::Ombrith::OmbrithManager::Register();
        Games::ShootingGallery::ShootingGalleryManager::Register();
    }
    Engine::Ref<Games::Common::GameManager> game;

    void Start() {
        ASSERT_TRUE(host.Run(Games::TemplateGame::TemplateMatchStarter::Start(Net::live, GetParam()), 10));
        ASSERT_TRUE(host.RunUntil(
            [&] {
                game = Engine::GameObject::FindObjectOfType<Games::Common::GameManager>();
                return game && game->CanInteract;
            },
            30));
    }
    // Taps, through the hit test, the first choice of the round that takes
    // input, once one does (a choice may come on a little after input opens).
    bool TapAChoice() {
        return host.RunUntil([&] { return TapOnce(); }, 5);
    }
    bool TapOnce() {
        std::vector<Engine::Vector3> at;
        for (Engine::Scene* scene : Engine::SceneManager::LoadedScenes())
            for (auto& root : scene->Roots()) {
                for (auto* b : root->GetComponentsInChildren<Games::Common::GameButton>())
                    if (b->IsButtonEnabled()) at.push_back(b->GetGameObject().GetTransform().Position());
                for (auto* a : root->GetComponentsInChildren<Games::Common::InteractionArea>())
                    if (a->IsButtonEnabled()) at.push_back(a->GetGameObject().GetTransform().Position());
            }
        const int before = Count("/answer");
        for (const auto& p : at) {
            Engine::EventSystem::Click({p.x, p.y});
            host.RunFrames(2);
            if (Count("/answer") > before || (game && !game->CanInteract)) return true;
        }
        return false;
    }
};

// ---- input closes when the server's time for the round ends -------------

constexpr int ROUND_MS = 4000;

struct InputCloses : RoundClockFixture {};

TEST_P(InputCloses, WhenTheServersTimeForTheRoundEnds) {
    // Every record of a running round gives it 4 s; the moment the round's
    // opening record (the reply to "beginRoundTimer") reached the client is
    // noted on the virtual clock.
    double openedAt = -1;
    api->rewriteReply = [&](const std::string& what, std::string& body) {
        SayRoundTime(body, ROUND_MS);
        if (what.ends_with("/event") && body.find("\"MainTimer\":4000") != std::string::npos)
            openedAt = Engine::Time::RealtimeSinceStartup();
    };
    Start();
    ASSERT_TRUE(game);
    ASSERT_GE(openedAt, 0) << "the round was opened by the event's reply";
    const double inputOpenedAt = Engine::Time::RealtimeSinceStartup();
    ASSERT_TRUE(host.RunUntil([&] { return !game || !game->CanInteract; }, 20));
    const double closedAt = Engine::Time::RealtimeSinceStartup();
    api->rewriteReply = nullptr;
    const double round = ROUND_MS / 1000.0;
    EXPECT_LE(closedAt - openedAt, round + 0.1)
        << "input stays open past the server's time by " << (closedAt - openedAt - round) << " s";
    EXPECT_GE(closedAt - openedAt, round - 0.1) << "input closes before the server's time";
    EXPECT_GT(closedAt, inputOpenedAt);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, InputCloses,
                         ::testing::Values("TemplateGame", "MagnetGame", "AsteroidGame", "OmbritGame",
                                           "ShootingGalleryGame"));

// ---- a refused late answer ends on the result --------------------------

struct LateAnswer : RoundClockFixture {
    static TestSupport::LocalServerOptions Options() {
        TestSupport::LocalServerOptions o;
        // The server's round is over a millisecond after it opens; the
        // records the client reads still give it ten seconds.
        o.extraArgs = {"--round-timer", "1,0"};
        return o;
    }
    LateAnswer() : RoundClockFixture(Options()) {}
};

TEST_P(LateAnswer, RefusedAsTheMatchHavingEndedEndsOnTheResult) {
    api->rewriteReply = [](const std::string&, std::string& body) { SayRoundTime(body, 10000); };
    Start();
    ASSERT_TRUE(game);
    ASSERT_TRUE(TapAChoice()) << "a choice took the tap";
    bool resultShown = false;
    const bool left = host.RunUntil(
        [&] {
            if (Logged("Entering: StateEndStandardGame")) resultShown = true;
            return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell;
        },
        60);
    api->rewriteReply = nullptr;
    EXPECT_EQ(Count("/answer"), 1) << "the answer went once";
    EXPECT_TRUE(Logged("Error: GameAlreadyEnded")) << "the server refused the late answer";
    EXPECT_TRUE(left) << "the match ends and goes back to the shell";
    EXPECT_TRUE(resultShown) << "the match's result is shown before it is left";
    EXPECT_TRUE(Logged("Entering: StateTransitionStandardRound")) << "the round ends as an untapped one";
    EXPECT_FALSE(Logged("Data Response: ErrorGameOver")) << "not left at once on the refusal";
    EXPECT_FALSE(Logged("Exception in game"));
}

INSTANTIATE_TEST_SUITE_P(EveryGame, LateAnswer,
                         ::testing::Values("TemplateGame", "MagnetGame", "AsteroidGame", "OmbritGame",
                                           "ShootingGalleryGame"));

}  // namespace
}  // namespace TemplateMatchTests
