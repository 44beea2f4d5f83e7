#pragma once
// A magnet match against the local server's bot over real HTTP, on the
// template game's fixture (the server, the pipeline with the seeded
// player's token, the headless 540 x 960 screen and the game scene) with
// the magnet game registered beside it.

#include <gtest/gtest.h>

#include <boost/describe/enum_to_string.hpp>
#include <chrono>
#include <thread>

#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Shared/Navigation/ShellTransitionData.h"
#include "tests/src/Games/Template/TemplateMatchFixture.h"

namespace MagnetMatchTests {

using namespace Quorvel;
using Games::MagnetGame::MagnetGameManager;

struct MagnetMatchFixture : TemplateMatchTests::TemplateMatchFixture {
    explicit MagnetMatchFixture(const TestSupport::LocalServerOptions& options = {})
        : TemplateMatchFixture(options) {
        MagnetGameManager::Register();
    }

    Engine::Ref<MagnetGameManager> StartMatch(
        Common::Networking::UserPlaySessionType type = Common::Networking::UserPlaySessionType::live) {
        EXPECT_TRUE(host.Run(Games::TemplateGame::TemplateMatchStarter::Start(type, "MagnetGame"), 10));
        Engine::Ref<MagnetGameManager> match;
        host.RunUntil(
            [&] {
                match = Engine::GameObject::FindObjectOfType<MagnetGameManager>();
                return static_cast<bool>(match);
            },
            10);
        return match;
    }

    // The player's charge button a tap would reach: the first enabled one
    // from the pick order (highest first unless told otherwise).
    static Games::Common::GameButton* Pick(const MagnetGameManager& match, bool highestFirst = true) {
        auto& buttons = match.playerMagnet->buttons;
        const int n = static_cast<int>(buttons.size());
        for (int k = 0; k < n; ++k) {
            auto& b = buttons[static_cast<std::size_t>(highestFirst ? n - 1 - k : k)];
            if (b && b->IsButtonEnabled()) return b.Get();
        }
        return nullptr;
    }
    // Taps the centre of the button as the player would; false when something else is on top.
    static bool Tap(Games::Common::GameButton& button, const std::function<void(Engine::Vector2)>& tap) {
        const Engine::Vector3 at = button.GetTransform().Position();
        const bool onTop = Engine::EventSystem::RaycastTop({at.x, at.y}) == &button.GetGameObject();
        tap({at.x, at.y});
        return onTop;
    }

    bool InShell() const { return Common::Navigator::CurrentNavLocation() == Common::NavLocations::Shell; }
    static std::string Subtitle(const MagnetGameManager& match) {
        return match.centerSubtext && match.centerSubtext->myText ? match.centerSubtext->myText->GetText()
                                                                  : "";
    }
    static std::string Centre(const MagnetGameManager& match) { return match.centerText->myText->GetText(); }
    std::string TakeEndStatus() {
        auto shell = Common::Navigator::GetStateTransitionData<Shell::ShellTransitionData>();
        if (!shell || !shell->GameExitTransitionData) return "none";
        return boost::describe::enum_to_string(shell->GameExitTransitionData->EndGameStatus, "?");
    }
};

}  // namespace MagnetMatchTests
