#pragma once
// Whole matches of the template game, headless on the virtual clock, against
// the local server over real HTTP. The client starts as from the command
// line and reaches the shell; a test then asks the server for a match, enters
// the game scene and runs a small template-game manager whose player presses
// its highest button left in every round (the template game's rule).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/ClientHost.h"
#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Shared/EventManager.h"
#include "src/Games/Shared/GameManagerBase.h"
#include "src/Games/Shared/GameRunner.h"
#include "src/Games/Shared/GameState.h"
#include "src/Games/Shared/States/StateRecoverGame.h"
#include "src/Games/Template/Records/TemplateGameData.h"
#include "src/Games/Template/Records/TemplateGameState.h"
#include "src/Games/Template/Records/TemplatePlayerState.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Records/ButtonInteraction.h"
#include "src/Shared/Networking/Records/EmptyRoundResult.h"
#include "src/Shared/Networking/Records/NWMatchRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Views/Screens/LoadingScreen.h"
#include "src/Shell/AppSetupContext.h"
#include "support/ClientAgainstServer.h"

namespace MatchTests {

using namespace Quorvel;
namespace Net = Quorvel::Common::Networking;
using Games::Common::GameStateType;

struct TestButton : Games::Common::IInteractionHandler {
    int value = 0;
    int ButtonValue() const override { return value; }
};

struct TemplateTraits {
    using Tag = Games::TemplateGame::TemplateGameData;
    using GameState = Games::TemplateGame::TemplateGameState;
    using Interaction = Net::ButtonInteraction<int>;
    using PlayerState = Games::TemplateGame::TemplatePlayerState;
    using RoundResult = Net::EmptyRoundResult;
    using InteractionHandler = TestButton;
};

// The template game's manager with what the tests watch of its presentation.
class TestTemplateManager : public Games::Common::GameManagerBase<TemplateTraits> {
public:
    Games::Common::GameTypes GameType() const override { return Games::Common::GameTypes::TemplateGame; }

    // The highest button the player still has in this round; none without a round.
    std::optional<int> ChooseButton() const {
        const auto& p = CurrentGameData.Data.Player;
        if (!p || !p->CurrentRoundData || !p->CurrentRoundData->PlayerState) return std::nullopt;
        std::optional<int> best;
        for (const auto& b : p->CurrentRoundData->PlayerState->Buttons)
            if (b && b->IsActive && (!best || b->Value > *best)) best = b->Value;
        return best;
    }
    void Press() {
        if (auto choice = ChooseButton()) button.value = *choice;
        HandleInteraction(button);
    }

    Engine::Task<bool> ResolveRound() override {
        ++resolved;
        const bool over = co_await GameManagerBase::ResolveRound();
        co_return over;
    }
    Engine::Task<void> WinnerFound() override {
        ++winnersShown;
        co_await GameManagerBase::WinnerFound();
    }
    Engine::Task<void> OnInteraction() override {
        ++interactions;
        co_await GameManagerBase::OnInteraction();
    }
    void PausePlay() override {
        ++pauses;
        GameManagerBase::PausePlay();
    }
    Engine::Task<void> SetupPreviousRound() override {
        ++previousRoundsShown;
        co_await GameManagerBase::SetupPreviousRound();
    }

    void ResetInteractionData() override {
        GameManagerBase::ResetInteractionData();
        if (failResetInteractionOnce) {
            failResetInteractionOnce = false;
            throw std::runtime_error("the input could not be reset");
        }
    }
    Engine::Task<void> RemoveDisconnectOverlay(bool shouldDelay) override {
        if (overlayNeverGoes) {
            Engine::TaskCompletionSource<> never;
            co_await never;
        }
        co_await GameManagerBase::RemoveDisconnectOverlay(shouldDelay);
    }

    bool failResetInteractionOnce = false;
    bool overlayNeverGoes = false;
    TestButton button;
    int resolved = 0, winnersShown = 0, interactions = 0, pauses = 0, previousRoundsShown = 0;
};

struct MatchRun : ::TestSupport::ClientAgainstServer {
    Engine::Ref<TestTemplateManager> manager;
    // The await run the player last pressed in.
    // The run of the await state last pressed in; held weakly, so a later run
    // that the allocator puts at the same address is not taken for it.
    std::weak_ptr<const Games::Common::GameStateRun> pressedRun;
    int presses = 0;
    bool autoPress = true;
    // Whether the loading screen's match flag was seen set while the match ran.
    bool matchFlagSeen = false;
    std::shared_ptr<Games::Common::GameExitTransitionData> exitSeen;

    ~MatchRun() override { Games::Common::StateRecoverGame::SetMaxJitterForTests(std::nullopt); }

    // A recovery retries at once.
    void BeforeAppStart() override { Games::Common::StateRecoverGame::SetMaxJitterForTests(0); }

    std::shared_ptr<Net::INetworkApi> Api() const {
        return Common::Services::ServiceLocator::Get<Net::INetworkApi>();
    }

    // Asks the server for a match of that kind and prepares it for entering.
    void RequestMatch(Net::UserPlaySessionType type) {
        Net::NWMatchRequest request{};
        request.PlaySessionType = type;
        request.Level = 1;
        request.GameType = "TemplateGame";
        request.Username = Common::StateData::LastUser().Username;
        auto result =
            host.Run(Api()->ExecuteRequest(std::make_shared<Net::Requests::RequestMatchRequest>(request)));
        Common::StateData::SetLastUser(result.User);
        std::optional<std::string> game;
        for (const auto& s : result.User.Sessions)
            if (s.Id == result.SessionId) game = s.Game;
        ASSERT_TRUE(game) << "the reply files the match's session";
        PrepareMatch(*game, result.SessionId, type);
    }

    void PrepareMatch(const std::string& gameId, std::optional<std::string> sessionId,
                      Net::UserPlaySessionType type) {
        auto active = std::make_shared<Net::ActiveGameData>();
        active->LoadedGameId = gameId;
        active->SessionId = std::move(sessionId);
        active->PlaySessionType = type;
        active->GameType = "TemplateGame";
        Common::StateData::ActiveGameData = active;
    }

    // Enters the game scene and starts the manager in it.
    void EnterMatch() {
        Engine::Spawn(Common::Navigator::GoToGame("TemplateGame"));
        ASSERT_TRUE(host.RunUntil([] { return SceneIs("Game"); }, 20));
        auto* go = Engine::GameObject::Create("TemplateGameManager");
        manager = go->AddComponent<TestTemplateManager>();
        manager->StartGame();
        pressedRun.reset();
    }

    // One frame's look at the match: the player presses once per round when asked.
    void Watch() {
        if (Common::Views::LoadingScreen::IsMatchRunning && Common::Views::LoadingScreen::IsMatchRunning())
            matchFlagSeen = true;
        if (!manager || !manager->CanInteract) return;
        auto* state = manager->CurrentGameState();
        if (!state || state->Type() != GameStateType::AwaitInteraction || !autoPress) return;
        const auto& run = state->CurrentRun();
        if (!run || run == pressedRun.lock()) return;  // one press per entry of the await state
        pressedRun = run;
        ++presses;
        manager->Press();
    }

    bool MatchLeft() const { return !Games::Common::GameRunner::ActiveGameRunner() && SceneIs("Shell"); }

    // Plays until the match is left and the shell is back.
    bool PlayToTheEnd(double limitSeconds = 300) {
        return host.RunUntil(
            [this] {
                Watch();
                return MatchLeft();
            },
            limitSeconds);
    }

    // Plays until the predicate holds.
    bool PlayUntil(const std::function<bool()>& predicate, double limitSeconds = 120) {
        return host.RunUntil(
            [&] {
                Watch();
                return predicate();
            },
            limitSeconds);
    }

    void DumpLog() const {
        for (const auto& l : log.lines) std::fprintf(stderr, "%s\n", l.text.c_str());
    }
};

}  // namespace MatchTests
