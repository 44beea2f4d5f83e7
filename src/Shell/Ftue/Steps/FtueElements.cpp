/*
 * Finds the scene object that a guide step points at. Each Get() starts from the instance
 * InstanceRef keeps, asks it for a button and returns null at the first missing link, so it can be
 * called before the screen or game exists. The two GetInstance overrides replace the default
 * lookup with a scene search, which runs only while no live instance is cached.
 */
#include "src/Shell/Ftue/Steps/FtueElements.h"

#include "engine/scene/GameObject.h"
#include "src/Games/Feldcrank/Game/MagnetApparatus.h"
#include "src/Games/Scene/GameButton.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Components/Buttons/GradientButton.h"
#include "src/Shared/Components/Buttons/GraphicButton.h"
#include "src/Shell/Home/HomeScreen.h"
#include "src/Shell/Tower/MatchInfo.h"
#include "src/Shell/Tower/TowerButton.h"
#include "src/Shell/Tower/TowerListController.h"

namespace Quorvel::Shell::Ftue {

Engine::GameObject* PlayButtonRef::Get() {
    auto* home = Instance();
    auto* button = home ? home->PlayButton() : nullptr;
    return button ? &button->GetGameObject() : nullptr;
}

Engine::GameObject* TowerButtonRef::Get() {
    auto* list = Instance();
    auto* button = list ? list->GetButton(Arg.ButtonId) : nullptr;
    if (!button) return nullptr;
    // Without usePlayButtonRef the level's button itself is the target. Otherwise the search
    // starts at that button, so another level's play button cannot be picked.
    if (!Arg.usePlayButtonRef) return &button->GetGameObject();
    auto* info = button->GetGameObject().GetComponentInChildren<Tower::MatchInfo>(true);
    auto* play = info ? info->playButton : nullptr;
    return play ? &play->GetGameObject() : nullptr;
}

Common::Views::Bars::BottomBar* BarButtonRef::GetInstance() {
    return Engine::GameObject::FindObjectOfType<Common::Views::Bars::BottomBar>();
}

Engine::GameObject* BarButtonRef::Get() {
    auto* bar = Instance();
    auto* button = bar ? bar->GetBarButton(Arg) : nullptr;
    return button ? &button->GetGameObject() : nullptr;
}

Engine::GameObject* GameSummaryButtonRef::Get() {
    auto* summary = Instance();
    auto* button = summary ? summary->GetButton(Arg) : nullptr;
    return button ? &button->GetGameObject() : nullptr;
}

// The lookup goes by object name because a search by type would take the first apparatus it meets,
// whichever side it belongs to.
Games::MagnetGame::MagnetApparatus* MagnetButtonRef::GetInstance() {
    auto* go = Engine::GameObject::FindByName("PlayerApparatus");
    return go ? go->GetComponent<Games::MagnetGame::MagnetApparatus>() : nullptr;
}

Engine::GameObject* MagnetButtonRef::Get() {
    auto* apparatus = Instance();
    auto* button = apparatus ? apparatus->GetButton(Arg) : nullptr;
    return button ? &button->GetGameObject() : nullptr;
}

}  // namespace Quorvel::Shell::Ftue
