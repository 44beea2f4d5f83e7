#pragma once
// The guide's trigger conditions on the tower screen and the magnet game.

#include <memory>
#include <utility>
#include <vector>

#include "src/Games/Feldcrank/Game/MagnetGameManager.h"
#include "src/Shell/Ftue/ITriggerCondition.h"
#include "src/Shell/Ftue/InstanceRef.h"
#include "src/Shell/Tower/TowerScreen.h"
#include "src/Shell/Tower/TowerState.h"

namespace Quorvel::Shell::Ftue {

// A tower screen exists and is in the state Arg.
class TowerStateCondition : public InstanceRef<Tower::TowerScreen, Tower::TowerState>,
                            public ITriggerCondition {
public:
    explicit TowerStateCondition(Tower::TowerState state = Tower::TowerState::DEFAULT) { Arg = state; }
    bool Invoke() override;
};

// Round Arg of the magnet game has begun: it takes the player's charge (its
// preparation alone may pass between two polls, and takes no charge).
class MagnetRoundBeginCondition : public InstanceRef<Games::MagnetGame::MagnetGameManager, int>,
                                  public ITriggerCondition {
public:
    explicit MagnetRoundBeginCondition(int round = 1) { Arg = round; }
    bool Invoke() override;
};

// The magnet game resolves round Arg.
class MagnetRoundResolveCondition : public InstanceRef<Games::MagnetGame::MagnetGameManager, int>,
                                    public ITriggerCondition {
public:
    explicit MagnetRoundResolveCondition(int round = 1) { Arg = round; }
    bool Invoke() override;
};

// Every one of its conditions holds (asked in order, stopping at the first
// that does not).
class AllConditions : public ITriggerCondition {
public:
    explicit AllConditions(std::vector<std::shared_ptr<ITriggerCondition>> all) : all(std::move(all)) {}
    bool Invoke() override;

private:
    std::vector<std::shared_ptr<ITriggerCondition>> all;
};

}  // namespace Quorvel::Shell::Ftue
