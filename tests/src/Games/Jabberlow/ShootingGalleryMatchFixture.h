#pragma once
// A shooting-gallery match against the local server's bot over real HTTP,
// on the template game's match fixture (the server, the pipeline, the
// headless 540 x 960 screen and the game scene), with the game's own steps:
// entering a match, tapping the fire button when the sweep reaches a level,
// and reading the match's record from the server.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/Games/Jabberlow/Game/ShootingGalleryManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Shared/Networking/Requests/GetGameDataRequest.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

namespace ShootingGalleryTests {

using namespace Quorvel;
using Games::ShootingGallery::ShootingGalleryManager;
using Record = ShootingGalleryManager::Record;
using SessionType = Common::Networking::UserPlaySessionType;

// Server options: extra `--game-option` settings and other arguments.
inline TestSupport::LocalServerOptions ServerWith(const std::vector<std::string>& args) {
    TestSupport::LocalServerOptions o;
    o.extraArgs = args;
    return o;
}

struct ShootingGalleryMatchFixture : TemplateMatchTests::TemplateMatchFixture {
    explicit ShootingGalleryMatchFixture(const TestSupport::LocalServerOptions& options = {})
        : TemplateMatchFixture(options) {
        ShootingGalleryManager::Register();
    }

    Engine::Ref<ShootingGalleryManager> FindManager() {
        Engine::Ref<ShootingGalleryManager> found;
        host.RunUntil(
            [&] {
                found = Engine::GameObject::FindObjectOfType<ShootingGalleryManager>();
                return static_cast<bool>(found);
            },
            10);
        return found;
    }
    // Asks the server for a match and enters it.
    Engine::Ref<ShootingGalleryManager> Enter(SessionType type) {
        if (!host.Run(Games::TemplateGame::TemplateMatchStarter::Start(type, "ShootingGalleryGame"), 10))
            return {};
        return FindManager();
    }
    // Enters the active match again once the player has left it and the
    // manager of the visit before (`left`) is gone.
    Engine::Ref<ShootingGalleryManager> Reenter(const Common::Networking::ActiveGameData& active,
                                                Engine::Ref<ShootingGalleryManager>& left) {
        if (!host.RunUntil([&] { return !left; }, 10)) return {};
        Common::StateData::ActiveGameData = std::make_shared<Common::Networking::ActiveGameData>(active);
        Engine::Spawn(Common::Navigator::GoToGame("ShootingGalleryGame", nullptr));
        return FindManager();
    }
    Record Read(const std::string& gameId) {
        return host.Run(api->ExecuteRequest(
            std::make_shared<Common::Networking::Requests::GetGameDataRequest<Record>>(gameId)));
    }
    // Taps the fire button at its centre, checking that the tap reaches it.
    void TapFire(ShootingGalleryManager& match) {
        const Engine::Vector3 at = match.waterSelectionButton->GetGameObject().GetTransform().Position();
        auto* top = Engine::EventSystem::RaycastTop({at.x, at.y});
        EXPECT_EQ(top, &match.waterSelectionButton->GetGameObject())
            << "a tap at the fire button touches " << (top ? top->Name() : "nothing");
        Engine::EventSystem::Click({at.x, at.y});
    }
    // Taps the option panel's button at its centre, as a player would: the
    // tap must reach the button through the hit test (nothing hidden over it).
    void TapOptionPanelButton(ShootingGalleryManager& match) {
        ASSERT_TRUE(match.optionsPopupPanel && match.optionsPopupPanel->button);
        auto& button = match.optionsPopupPanel->button->GetGameObject();
        const Engine::Vector3 at = button.GetTransform().Position();
        auto* top = Engine::EventSystem::RaycastTop({at.x, at.y});
        bool reaches = false;
        for (auto* o = top; o && !reaches;
             o = o->GetTransform().Parent() ? &o->GetTransform().Parent()->GetGameObject() : nullptr)
            reaches = o == &button;
        EXPECT_TRUE(reaches) << "a tap at the panel's button touches " << (top ? top->Name() : "nothing");
        Engine::EventSystem::Click({at.x, at.y});
    }
    // Runs until the round is open and the rising marker has reached `level`.
    bool WaitForSweepAt(Engine::Ref<ShootingGalleryManager>& match, float level, double seconds = 30) {
        return host.RunUntil(
            [&] {
                if (!match || !match->CanInteract) return false;
                const auto& m = *match->playerWaterMeter;
                return m.waterSelectionEnabled && m.isIncreasing && m.waterSelectionLevel >= level;
            },
            seconds);
    }
};

}  // namespace ShootingGalleryTests
