// A record that says round 0 in the middle of a live match, in each of the
// five games: once the player has answered the first round, every record the
// client reads while it waits for the opponent is rewritten on its way to the client (as a proxy would)
// to say round 0. Such a record places no round of the running match, so it
// is malformed: the match goes into recovery, each recovery finds the same
// fault, and the match is left for the shell within the bound of attempts,
// never polled for ever while it waits for the round to move on.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "src/Games/Drellion/Game/AsteroidGameManager.h"
#include "src/Games/Drellion/Game/PlayerPanel.h"
#include "src/Games/Feldcrank/Game/MagnetApparatus.h"
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryManager.h"
#include "src/Games/Jabberlow/Game/WaterMeter.h"
#include "src/Games/Ombrith/Game/Entities/ClickAreaManager.h"
#include "src/Games/Ombrith/Game/OmbrithManager.h"
#include "src/Games/Shared/States/StateRecoverGame.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "tests/src/Games/Template/ReturningFault.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

namespace TemplateMatchTests {
namespace {

using Games::Common::GameButton;
using Games::Common::StateRecoverGame;

// Where a tap answers the round now, or nothing while no choice is open.
using FindChoice = std::function<std::optional<Engine::Vector2>()>;

std::optional<Engine::Vector2> CentreOf(const Engine::GameObject& o) {
    const Engine::Vector3 at = o.GetTransform().Position();
    return Engine::Vector2{at.x, at.y};
}

template <class Manager>
Manager* Open() {
    auto* m = Engine::GameObject::FindObjectOfType<Manager>();
    return m && m->CanInteract ? m : nullptr;
}

std::optional<Engine::Vector2> FirstEnabled(const std::vector<Engine::Ref<GameButton>>& buttons) {
    for (auto& b : buttons)
        if (b && b->IsButtonEnabled() && b->GetGameObject().ActiveInHierarchy())
            return CentreOf(b->GetGameObject());
    return std::nullopt;
}

struct Case {
    std::string gameType;
    FindChoice choice;
};

std::ostream& operator<<(std::ostream& os, const Case& c) {
    return os << c.gameType;
}

const Case kCases[] = {
    {"TemplateGame",
     [] {
         auto* m = Open<Games::TemplateGame::TemplateGameManager>();
         return m ? FirstEnabled(m->buttons) : std::nullopt;
     }},
    {"MagnetGame",
     [] {
         auto* m = Open<Games::MagnetGame::MagnetGameManager>();
         return m && m->playerMagnet ? FirstEnabled(m->playerMagnet->buttons) : std::nullopt;
     }},
    {"AsteroidGame",
     [] {
         auto* m = Open<Games::AsteroidGame::AsteroidGameManager>();
         return m && m->playerPanel ? FirstEnabled(m->playerPanel->buttons) : std::nullopt;
     }},
    {"ShootingGalleryGame",
     []() -> std::optional<Engine::Vector2> {
         auto* m = Open<Games::ShootingGallery::ShootingGalleryManager>();
         if (!m || !m->waterSelectionButton || !m->playerWaterMeter) return std::nullopt;
         if (!m->playerWaterMeter->waterSelectionEnabled) return std::nullopt;
         return CentreOf(m->waterSelectionButton->GetGameObject());
     }},
    {"OmbritGame",
     []() -> std::optional<Engine::Vector2> {
         auto* m = Open<Games::Ombrith::OmbrithManager>();
         if (!m || !m->interactionManager) return std::nullopt;
         for (int lane = 0; lane < 8; ++lane) {
             auto* area = m->interactionManager->GetArea(lane);
             if (!area || !area->GetGameObject().ActiveInHierarchy() || !area->IsButtonEnabled()) continue;
             if (area->GetGameObject().GetTransform().LocalScale().x < area->originalScale.x) continue;
             return CentreOf(area->GetGameObject());
         }
         return std::nullopt;
     }},
};

// The server's round timers run on the real clock: rounds long enough that
// none runs out while the client, on the virtual clock, is still drawing. The
// bot leaves the first round unanswered, so after the player's answer the
// client waits for the opponent, reading the record until it moves on.
TestSupport::LocalServerOptions OpponentLateInLongRounds() {
    TestSupport::LocalServerOptions o;
    o.extraArgs = {"--round-timer", "120000,60000", "--bot-skips", "1"};
    return o;
}

struct RoundZeroMidMatch : TemplateMatchFixture, ::testing::WithParamInterface<Case> {
    RoundZeroMidMatch() : TemplateMatchFixture(OpponentLateInLongRounds()) {
        Games::MagnetGame::MagnetGameManager::Register();
        Games::AsteroidGame::AsteroidGameManager::Register();
        Games::ShootingGallery::ShootingGalleryManager::Register();
        Games::Ombrith::OmbrithManager::Register();
    }
    ~RoundZeroMidMatch() override {
        StateRecoverGame::SetMaxJitterForTests(std::nullopt);
        api->rewriteReply = nullptr;
    }
};

TEST_P(RoundZeroMidMatch, GoesIntoRecoveryAndReachesTheExitWithinTheBound) {
    const Case& c = GetParam();
    StateRecoverGame::SetMaxJitterForTests(0);
    // The rewrite runs on the pipeline's own calls (the main thread).
    bool answered = false;
    api->rewriteReply = [&answered](const std::string& what, std::string& body) {
        if (answered && what.starts_with("GET ")) SayRoundZero(body);
        answered = answered || what.find("/answer") != std::string::npos;
    };
    ASSERT_TRUE(host.Run(Games::TemplateGame::TemplateMatchStarter::Start(
                             Common::Networking::UserPlaySessionType::live, c.gameType),
                         10));
    // The first round is played by a tap, as the player would.
    bool tapped = false;
    ASSERT_TRUE(host.RunUntil(
        [&] {
            if (!tapped)
                if (auto at = c.choice()) {
                    Engine::EventSystem::Click(*at);
                    tapped = true;
                }
            return Count("/answer") > 0;
        },
        120))
        << "the first round is answered";
    EXPECT_FALSE(Logged("Recovery Attempt:")) << "the match played well up to the answer";
    // The bound: 14 attempts of at most a retry's wait and a reconnection's
    // presentation each, far below this.
    const bool left = host.RunUntil(
        [] { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }, 900);
    EXPECT_TRUE(left) << "the match is left for the shell, not polled for ever";
    EXPECT_TRUE(Logged("the running match is at round 0")) << "the record is read as malformed";
    EXPECT_TRUE(Logged("Recovery Attempt: " + std::to_string(StateRecoverGame::MAX_ATTEMPTS)))
        << "the fault that returns is counted across the recoveries";
    EXPECT_FALSE(Logged("Recovery Attempt: " + std::to_string(StateRecoverGame::MAX_ATTEMPTS + 1)));
}

INSTANTIATE_TEST_SUITE_P(EveryGame, RoundZeroMidMatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.gameType; });

}  // namespace
}  // namespace TemplateMatchTests
