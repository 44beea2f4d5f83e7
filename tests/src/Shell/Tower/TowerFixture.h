#pragma once
// The tower screen against the local server (its own process, over real
// HTTP), on the goals fixture's views, bars and app services: the tower's
// templates, the tower data and the player read from the server.

#include <memory>
#include <string>
#include <vector>

#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/Records/ActiveGameData.h"
#include "src/Shared/Networking/Requests/GetTowerDataRequest.h"
#include "src/Shell/Tower/BalanceController.h"
#include "src/Shell/Tower/MatchInfo.h"
#include "src/Shell/Tower/TowerButton.h"
#include "src/Shell/Tower/TowerListController.h"
#include "src/Shell/Tower/TowerScreen.h"
#include "src/Shell/Tower/TowerTemplates.h"
#include "src/Shell/Tower/ZeroBalancePanel.h"
#include "tests/src/Shell/Goals/GoalsFixture.h"

namespace TowerTest {

using namespace Quorvel::Common;
using namespace Quorvel::Shell::Tower;
using Quorvel::Shell::ShellTransitionData;
using Transition = std::shared_ptr<ShellTransitionData>;

class TowerFixture : public GoalsTest::GoalsFixture {
protected:
    TowerFixture() { TowerTemplates::RegisterAll(); }

    void StartTower(std::vector<std::string> args = {}, const GoalsTest::DataCopy* data = nullptr) {
        StartServer(std::move(args), data);
        StateData::SetTowerData(
            host.Run(api->ExecuteRequest(std::make_shared<Networking::Requests::GetTowerDataRequest>())));
    }
    TowerScreen* Tower() const { return dynamic_cast<TowerScreen*>(screens->ActiveScreen()); }
    // The tower screen wherever it is (under the loading screen too).
    TowerScreen* AnyTower() const { return canvasObject->GetComponentInChildren<TowerScreen>(true); }
    TowerScreen* Open(Transition state = nullptr) {
        screens->ShowWithState<Views::ScreenView<Transition>, Transition>(TowerScreen::TEMPLATE_KEY,
                                                                          std::move(state));
        EXPECT_TRUE(host.RunUntil([&] { return Tower() && Tower()->Initialized(); }, 5));
        return Tower();
    }
    // Taps a level's button once the ladder takes taps: the match content
    // that opens (null when none does).
    MatchInfo* SelectLevel(TowerScreen& tower, int level) {
        auto* button = tower.listController->GetButton(level);
        if (!button) return nullptr;
        Seconds(1.1);
        Tap(button->GetGameObject());
        Seconds(0.6);
        return tower.listController->MatchContent();
    }
    // The exit data of a finished tower match.
    static Transition After(Quorvel::Games::Common::EndGameStatus status, std::int64_t stake) {
        auto exit = std::make_shared<Quorvel::Games::Common::GameExitTransitionData>();
        exit->GameStatus.IsGameOver = true;
        exit->EndGameStatus = status;
        exit->LevelValue = stake;
        exit->PlaySessionType = Networking::UserPlaySessionType::tower;
        auto t = std::make_shared<ShellTransitionData>();
        t->GameExitTransitionData = exit;
        return t;
    }
    int Count(const std::string& what) const { return Sent(what); }
};

}  // namespace TowerTest
