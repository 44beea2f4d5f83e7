#pragma once
// PrizeManager: the conveyor of prize stacks (the scene asset
// "PrizeManager"). Column 0, the front, holds the round's prize; each round
// the stacks move `moveDistance` columns forward, the front stack drops its
// tokens onto the prize position and after the reveal they fly to the
// winner or off the screen. Stacks come from a pool made at Init and go back
// to it; a stack that leaves play without being the prize (the conveyor moved
// past it, or the server's list got shorter) is parked at the next layout,
// so the stacks in play stay bounded over any number of rounds. A layout
// longer than the pool allows lays out what fits.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Jabberlow/Game/Prize.h"
#include "src/Games/Jabberlow/Records/ShootingGalleryPrizeData.h"
#include "src/Shared/List.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::ShootingGallery {

class PrizeManager : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    int prizesPoolSize = 8;
    int numberOfCols = 5;
    std::string prizeStackTemplate;
    float timeToMoveCol = 0.4f;
    Engine::Ref<Engine::Transform> colStartPos, colEndPos, prizePosition, offscreenLeft, offscreenRight,
        mysteryFlourishPosition;
    float distanceBetweenCols = 0;
    std::vector<Engine::Ref<Prize>> openPrizes;
    int openTopIndex = -1;
    std::vector<Engine::Ref<Prize>> usedPrizes;
    std::vector<Engine::Ref<Prize>> dataCopier;
    Engine::Ref<Prize> currentDisplayedTarget;
    bool mysteryValueOnDeck = false;
    int moveDistance = 1;
    bool prizesSet = false;
    bool prizeDropped = false;

    void Init();
    void SetTargetNextPositions(Quorvel::List<ShootingGalleryPrizeData> prizesData);
    FutureRef<> MovePrizesOver(int distanceToMove);
    FutureRef<> DropTopPrize();
    void RevealMysteryValues();
    FutureRef<> ShowPrizes();
    FutureRef<> MovePrizeToHud(Engine::Vector3 position);
    FutureRef<> MoveTokensOffScreen();
    void ResetUseableTargets();
    void ResetTargetState(Prize& prizeTarget);
    void ResetAllPrizeData();
    void Reconnect(Quorvel::List<ShootingGalleryPrizeData> prizesData, int autoProgression);
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    Engine::Vector3 GetPrizePosition() const;
    void SetMoveDistance(int distance) { moveDistance = distance; }
    bool MysteryValueOnDeck() const { return mysteryValueOnDeck; }
    Engine::Vector3 MysteryFlourishPosition() const;
    bool PrizeDropped() const { return prizeDropped; }

    // Stacks on the board (not parked), and all stacks of the pool.
    int StacksInPlay() const;
    const std::vector<Engine::Ref<Prize>>& AllStacks() const { return pool; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    Engine::Ref<Prize> PopFree();
    float ColumnX(int col) const;

    std::vector<Engine::Ref<Prize>> pool;
};

}  // namespace Quorvel::Games::ShootingGallery
