#pragma once
// The app headless on the virtual clock against the local server over real
// HTTP, started as from the command line up to the shell, with every game
// registered: a test opens the matchmaking screen (or the shell's play
// entry) and follows the road of one match from there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/ClientHost.h"
#include "engine/core/TestHost.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Shared/EventManager.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Games/Shared/GameState.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Matchmaking/MatchmakingScreen.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Screens/ScreenManager.h"
#include "src/Shell/AppSetupContext.h"
#include "support/ClientAgainstServer.h"

namespace MatchmakingTests {

using namespace Quorvel;
namespace Net = Quorvel::Common::Networking;
using Common::Views::GameSummaryScreen;
using Common::Views::MatchmakingScreen;

struct MatchmakingRun : ::TestSupport::ClientAgainstServer {
    // Every game can be played.
    void BeforeAppStart() override { App::ClientHost::RegisterGameScene(); }

    void Open(MatchmakingScreen::Config config) {
        Screens()->ShowWithState<MatchmakingScreen, MatchmakingScreen::Config>(MatchmakingScreen::TEMPLATE_KEY,
                                                                               std::move(config));
    }
    static MatchmakingScreen::Config Live(int level, std::int64_t amount, const std::string& game) {
        MatchmakingScreen::Config c;
        c.MatchType = Net::UserPlaySessionType::live;
        c.LevelData.Level = level;
        c.LevelData.Amount = amount;
        c.OverrideGameType = game;
        return c;
    }
    // Clicks the centre of a scene object.
    static void ClickOn(Engine::GameObject& go) {
        const Engine::Vector3 at = go.GetTransform().Position();
        Engine::EventSystem::Click({at.x, at.y});
    }
};

}  // namespace MatchmakingTests
