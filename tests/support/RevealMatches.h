#pragma once
// The five mini-games' matches as the match-frame benchmark and the warm
// reveal test play them, headless on the virtual clock against the local
// server: per game, its game type (the match asked of the server), its
// Register, how its player answers a round, when a frame belongs to a reveal
// with its tokens flying, and the server's settings for its matches; and a
// match played through Runtime::RunFrame that hands each frame of a reveal
// after the first to the caller to run; and the shipped client's request
// pipeline to the local server that these matches go through.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "src/Games/Drellion/Game/AsteroidGameManager.h"
#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryManager.h"
#include "src/Games/Ombrith/Game/OmbrithManager.h"
#include "src/Games/Template/Game/TemplateGameManager.h"
#include "src/Games/Template/Game/TemplateMatchStarter.h"
#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Navigation/Navigator.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Services/Implementations/FakeAuthService.h"
#include "support/LocalServerProcess.h"

namespace Quorvel::TestSupport::RevealMatches {

// The shipped client's pipeline (QuorvelApi: the sign-in check, the
// headers, the retries and the version check) to `server`, signed in as
// its seeded player, with `deviceId` as the client's device (none is
// written to the disk) and the lowest of every random wait.
inline std::shared_ptr<Quorvel::Common::Networking::QuorvelApi> SeededClientApi(
    const LocalServerProcess& server, const char* deviceId) {
    Quorvel::Common::ApplicationConfigData config;
    config.ServerHostUrl = server.Host();
    config.ApiVersion = LocalServerProcess::ApiVersion();
    config.MinServerVersion = "0.1.0";
    config.SecondsRequestTimeout = 30;
    Quorvel::Common::QuorvelClientInfo::Reset();
    Quorvel::Common::QuorvelClientInfo::SetDeviceId(deviceId);
    Quorvel::Common::QuorvelClientInfo::RequestTimeoutInSeconds = config.SecondsRequestTimeout;
    auto api = std::make_shared<Quorvel::Common::Networking::QuorvelApi>(
        config, nullptr, std::make_shared<Quorvel::Common::Services::FakeAuthService>());
    api->SetRandomSource([](int low, int) { return low; });
    return api;
}

// Whether any of the pieces moved since the frame before (the pieces of the
// game's payout: its tokens, piles or prize stacks).
inline bool Moved(std::vector<Engine::Vector3>& last, const std::vector<Engine::Vector3>& now) {
    bool moving = false;
    for (std::size_t i = 0; i < now.size() && i < last.size(); ++i)
        moving = moving || now[i].x != last[i].x || now[i].y != last[i].y;
    last = now;
    return moving;
}
// Whether the frame just run was one of a reveal: the game's manager
// resolving a round while one of the payout's pieces (`collect` gathers
// their positions) moved.
template <typename Manager, typename Collect>
inline bool RevealMoving(Collect collect) {
    static std::vector<Engine::Vector3> last;
    auto* m = Engine::GameObject::FindObjectOfType<Manager>();
    if (!m) return false;
    std::vector<Engine::Vector3> now;
    collect(*m, now);
    return Moved(last, now) &&
           m->CurrentGameStateType() == Quorvel::Games::Common::GameStateType::TransitionRound;
}
inline void Tap(const Engine::GameObject& target) {
    const Engine::Vector3 at = target.GetTransform().Position();
    Engine::EventSystem::Click({at.x, at.y});
}

// Taps the last enabled button of a game's row of buttons (its highest).
template <typename Buttons>
void TapHighestEnabled(const Buttons& buttons) {
    for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
        if (!*it || !(*it)->IsButtonEnabled()) continue;
        Tap((*it)->GetGameObject());
        return;
    }
}

// The magnet game: the player taps the highest charge left; a reveal frame
// is one of the round's resolution while a token in play moves.
inline void PlayMagnet() {
    auto* m = Engine::GameObject::FindObjectOfType<Quorvel::Games::MagnetGame::MagnetGameManager>();
    if (m && m->CanInteract && m->playerMagnet) TapHighestEnabled(m->playerMagnet->buttons);
}
inline bool MagnetTokensFlying() {
    return RevealMoving<Quorvel::Games::MagnetGame::MagnetGameManager>([](auto& m, auto& now) {
        if (m.tokenSpawner)
            for (auto* t : m.tokenSpawner->TokensInPlay()) now.push_back(t->GetTransform().Position());
    });
}

// The asteroid game: the player taps the highest boost its fuel allows; a
// reveal frame is one of the resolution while a payout's token moves.
inline void PlayAsteroid() {
    auto* m = Engine::GameObject::FindObjectOfType<Quorvel::Games::AsteroidGame::AsteroidGameManager>();
    if (m && m->CanInteract && m->playerPanel) TapHighestEnabled(m->playerPanel->buttons);
}
inline bool AsteroidTokensFlying() {
    return RevealMoving<Quorvel::Games::AsteroidGame::AsteroidGameManager>([](auto& m, auto& now) {
        if (m.tokenSpawner)
            for (auto* t : m.tokenSpawner->UsedTokens())
                if (t->ActiveInHierarchy()) now.push_back(t->GetTransform().Position());
    });
}

// The mining game: the player taps lane 2 (where the server's bat waits)
// once it takes a tap; a reveal frame is one of the resolution while a
// pile's token moves (dropping, bouncing off the bat, flying to a HUD).
inline void PlayOmbrith() {
    auto* m = Engine::GameObject::FindObjectOfType<Quorvel::Games::Ombrith::OmbrithManager>();
    if (!m || !m->CanInteract || !m->interactionManager) return;
    auto* area = m->interactionManager->GetArea(2);
    if (!area || !area->GetGameObject().ActiveInHierarchy() || !area->IsButtonEnabled()) return;
    if (area->GetGameObject().GetTransform().LocalScale().x < area->originalScale.x) return;
    Tap(area->GetGameObject());
}
inline bool OmbrithTokensFlying() {
    return RevealMoving<Quorvel::Games::Ombrith::OmbrithManager>([](auto& m, auto& now) {
        for (int lane = 1; m.prizeManager && lane <= 4; ++lane) {
            auto* pile = m.prizeManager->Pile(lane);
            for (int i = 0; pile && i < pile->UsedCount(); ++i)
                if (auto* t = pile->UsedToken(i)) now.push_back(t->GetGameObject().GetTransform().Position());
        }
    });
}

// The shooting gallery: the player fires once the rising marker reaches
// half its water; a reveal frame is one of the resolution while a stack's
// token moves (fanning out, flying to a HUD or off the screen).
inline void PlayGallery() {
    auto* m = Engine::GameObject::FindObjectOfType<Quorvel::Games::ShootingGallery::ShootingGalleryManager>();
    if (!m || !m->CanInteract || !m->playerWaterMeter || !m->waterSelectionButton) return;
    const auto& meter = *m->playerWaterMeter;
    if (!meter.waterSelectionEnabled || !meter.isIncreasing ||
        meter.waterSelectionLevel < static_cast<float>(meter.currentWater) / 2)
        return;
    Tap(m->waterSelectionButton->GetGameObject());
}
inline bool GalleryTokensFlying() {
    return RevealMoving<Quorvel::Games::ShootingGallery::ShootingGalleryManager>([](auto& m, auto& now) {
        if (m.prizeManager)
            for (const auto& stack : m.prizeManager->AllStacks())
                if (stack)
                    for (auto* t : stack->PileTokens()) now.push_back(t->GetTransform().Position());
    });
}

// The template game: the player taps the highest value left; a reveal
// frame is one of the resolution while a fanned-out token moves.
inline void PlayTemplate() {
    auto* m = Engine::GameObject::FindObjectOfType<Quorvel::Games::TemplateGame::TemplateGameManager>();
    if (m && m->CanInteract) TapHighestEnabled(m->buttons);
}
inline bool TemplateTokensFlying() {
    return RevealMoving<Quorvel::Games::TemplateGame::TemplateGameManager>([](auto& m, auto& now) {
        if (m.tokenSpawner)
            for (auto* t : m.tokenSpawner->UsedTokens())
                if (t->ActiveInHierarchy()) now.push_back(t->GetTransform().Position());
    });
}

struct MatchCase {
    const char* gameType;
    void (*registerGame)();
    void (*play)();      // answers the round when the player may
    bool (*inReveal)();  // the frame just run was one of a reveal with tokens flying
    // The local server's settings for this game's matches (--game-option
    // NAME=VALUE and the like).
    std::vector<std::string> serverArgs;
};
inline const MatchCase kCases[] = {
    {"MagnetGame",
     &Quorvel::Games::MagnetGame::MagnetGameManager::Register,
     &PlayMagnet,
     &MagnetTokensFlying,
     {}},
    {"AsteroidGame",
     &Quorvel::Games::AsteroidGame::AsteroidGameManager::Register,
     &PlayAsteroid,
     &AsteroidTokensFlying,
     {}},
    {"OmbritGame",
     &Quorvel::Games::Ombrith::OmbrithManager::Register,
     &PlayOmbrith,
     &OmbrithTokensFlying,
     {"--game-option", "firstAttacker=player", "--game-option", "bat=always", "--game-option", "batLane=2",
      "--game-option", "batDirection=Right"}},
    // The bot shoots low in the first rounds, so the player's half takes them.
    {"ShootingGalleryGame",
     &Quorvel::Games::ShootingGallery::ShootingGalleryManager::Register,
     &PlayGallery,
     &GalleryTokensFlying,
     {"--game-option", "bot-shots=10,20,10"}},
    {"TemplateGame",
     &Quorvel::Games::TemplateGame::TemplateGameManager::Register,
     &PlayTemplate,
     &TemplateTokensFlying,
     {}},
};

// Plays a match of `game` (every frame through Runtime::RunFrame, those of
// the reveals after the first through `revealFrame`, which runs the frame
// itself) until it ends back in the shell, or until `revealFrame` returns
// false. The reveals the match had; -1 when no match was started.
inline int PlayMatch(Engine::TestHost& host, const MatchCase& game, const std::function<bool()>& revealFrame,
                     double seconds = 600) {
    auto started = Quorvel::Games::TemplateGame::TemplateMatchStarter::Start(
        Quorvel::Common::Networking::UserPlaySessionType::live, game.gameType);
    if (!host.Run(std::move(started), 10)) return -1;
    bool revealing = false;
    int reveals = 0;
    const double limit = Engine::Time::RealtimeSinceStartup() + seconds;
    bool entered = false;
    while (Engine::Time::RealtimeSinceStartup() < limit) {
        const bool inShell =
            Quorvel::Common::Navigator::CurrentNavLocation() == Quorvel::Common::NavLocations::Shell;
        if (entered && inShell) break;
        entered = entered || !inShell;
        game.play();
        if (revealing && reveals > 1) {
            if (!revealFrame()) break;
        } else {
            Engine::Runtime::RunFrame();
        }
        const bool now = game.inReveal();
        if (now && !revealing) ++reveals;
        revealing = now;
    }
    return reveals;
}

}  // namespace Quorvel::TestSupport::RevealMatches
