#pragma once
// A mining-game match against the local server's bot over real HTTP, on the
// template game's fixture (the server, the request pipeline with the seeded
// player's token, the headless 540 x 960 screen, the game scene), with the
// mining game registered and the server's game options given per test.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "src/Games/Ombrith/Game/OmbrithManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

namespace OmbrithMatchTests {

using namespace Quorvel;
using Games::Ombrith::OmbrithManager;

// The server's round timers run on the real clock, the client's frames on
// the virtual one: the rounds, played by taps, get timers far longer than the
// slowest frames can take to bring a round in, so a round ends at its answers
// and never at a timer that ran out while the client was still drawing.
inline TestSupport::LocalServerOptions WithGameOptions(const std::vector<std::string>& options) {
    TestSupport::LocalServerOptions o;
    o.extraArgs = {"--round-timer", "120000,60000"};
    for (const auto& option : options) {
        o.extraArgs.push_back("--game-option");
        o.extraArgs.push_back(option);
    }
    return o;
}

struct OmbrithMatchFixture : TemplateMatchTests::TemplateMatchFixture {
    explicit OmbrithMatchFixture(const std::vector<std::string>& gameOptions = {})
        : OmbrithMatchFixture(WithGameOptions(gameOptions)) {}
    explicit OmbrithMatchFixture(const TestSupport::LocalServerOptions& serverOptions)
        : TemplateMatchFixture(serverOptions) {
        OmbrithManager::Register();
    }

    Engine::Ref<OmbrithManager> match;

    // Asks for a live mining match and waits for its manager.
    void StartMatch() {
        ASSERT_TRUE(host.Run(Games::TemplateGame::TemplateMatchStarter::Start(
                                 Common::Networking::UserPlaySessionType::live, "OmbritGame"),
                             10));
        OmbrithManager* found = nullptr;
        ASSERT_TRUE(host.RunUntil(
            [&] { return (found = Engine::GameObject::FindObjectOfType<OmbrithManager>()) != nullptr; }, 5));
        match = found;
    }
    // The lane's area, once it is fully on the screen and takes a tap.
    Games::Common::InteractionArea* TappableArea(int lane) const {
        if (!match || !match->CanInteract) return nullptr;
        auto* area = match->interactionManager->GetArea(lane);
        if (!area || !area->GetGameObject().ActiveInHierarchy() || !area->IsButtonEnabled()) return nullptr;
        if (area->GetGameObject().GetTransform().LocalScale().x < area->originalScale.x) return nullptr;
        return area;
    }
    // Taps the lane's area at its centre, as a player would.
    void TapLane(int lane) {
        auto* area = TappableArea(lane);
        ASSERT_NE(area, nullptr) << "lane " << lane << " takes no tap now";
        const Engine::Vector3 at = area->GetGameObject().GetTransform().Position();
        auto* top = Engine::EventSystem::RaycastTop({at.x, at.y});
        EXPECT_EQ(top, &area->GetGameObject())
            << "a tap at lane " << lane << "'s area touches " << (top ? top->Name() : "nothing");
        Engine::EventSystem::Click({at.x, at.y});
    }
    // Waits until the player may tap `lane`.
    bool WaitForTurn(int lane, double seconds = 60) {
        return host.RunUntil([&] { return TappableArea(lane) != nullptr; }, seconds);
    }
    std::string Banner() const {
        return match && match->centerText ? match->centerText->myText->GetText() : "";
    }
};

}  // namespace OmbrithMatchTests
