#pragma once
// The guide's elements: what a step points at on the home screen, the tower's
// ladder, the game summary and the magnet game.

#include <string>

#include "src/Games/Feldcrank/Game/MagnetApparatus.h"
#include "src/Matchmaking/GameSummaryScreen.h"
#include "src/Shared/Views/Bars/BottomBar.h"
#include "src/Shell/Ftue/FtueElement.h"
#include "src/Shell/Home/HomeScreen.h"
#include "src/Shell/Tower/TowerListController.h"

namespace Quorvel::Shell::Ftue {

// The home screen's play button (Arg is not read).
class PlayButtonRef : public FtueElement<Home::HomeScreen, int> {
public:
    Engine::GameObject* Get() override;
};

struct TowerButtonArgs {
    int ButtonId = 0;
    // The play button of the match information inside the level's button.
    bool usePlayButtonRef = false;
};

// The ladder button of level ButtonId, or the play button inside it.
class TowerButtonRef : public FtueElement<Tower::TowerListController, TowerButtonArgs> {
public:
    using Args = TowerButtonArgs;
    Engine::GameObject* Get() override;
};

// The bottom bar's button of the screen key Arg ("TowerScreen", "HomeScreen").
class BarButtonRef : public FtueElement<Common::Views::Bars::BottomBar, std::string> {
public:
    Engine::GameObject* Get() override;

protected:
    // The bar on screen (the container has no binding of it).
    Common::Views::Bars::BottomBar* GetInstance() override;
};

// The game summary's button at index Arg.
class GameSummaryButtonRef : public FtueElement<Common::Views::GameSummaryScreen, int> {
public:
    Engine::GameObject* Get() override;
};

// The player's magnet charge button of value Arg.
class MagnetButtonRef : public FtueElement<Games::MagnetGame::MagnetApparatus, int> {
public:
    Engine::GameObject* Get() override;

protected:
    // The apparatus of the scene object "PlayerApparatus".
    Games::MagnetGame::MagnetApparatus* GetInstance() override;
};

}  // namespace Quorvel::Shell::Ftue
