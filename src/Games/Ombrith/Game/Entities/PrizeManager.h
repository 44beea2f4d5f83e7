#pragma once
// PrizeManager: the mining board's coin piles, one Prize per lane (index =
// lane - 1), each standing on its crystal's marker. It drops the round's
// lane values in when a round is prepared (once per round), and at the
// reveal drops the dropped lane's coins, straight or off the bat, fans them
// out and flies them to the winner's panel or off the screen. The numbers
// are the server's; a lane number that names no pile is logged and skipped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Ombrith/Game/Entities/OmbrithPrizeSO.h"
#include "src/Games/Ombrith/Game/Entities/Prize.h"
#include "src/Games/Ombrith/Game/Entities/TokenCrystals.h"
#include "src/Shared/List.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Ombrith {

class Bat;

class PrizeManager : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    int prizesPoolSize = 0;
    // Template key of one pile (a Prize component).
    std::string prizeStackTemplate;
    Engine::Ref<TokenCrystal> colStartPos, colEndPos;
    Engine::Ref<Engine::Transform> prizeStartPosition;
    float distanceBetweenCols = 0;
    std::vector<Engine::Ref<Prize>> prizes;
    bool prizesSet = false;
    int numberOfCols = 0;
    std::shared_ptr<const OmbrithPrizeSO> sharedData = std::make_shared<const OmbrithPrizeSO>();

    void Init(TokenCrystals& tokenCrystals);
    FutureRef<> SetAndDropLaneValues(const Quorvel::List<std::int64_t>& prizesData);
    void Reconnect(const Quorvel::List<std::int64_t>& laneData);
    FutureRef<> RemoveStackText();
    FutureRef<> ShowPrizes(int laneValue, Engine::Vector3 fanOutPosition);
    FutureRef<> DropTokensToPosition(int finalLaneValue, Engine::Vector3 finalPosition, bool landsInCart);
    FutureRef<> DropTokensWithDeflection(int finalLaneValue, Bat& batToDeflect, Engine::Vector3 finalPoint,
                                         bool landsInCart);
    FutureRef<> MoveTokensOffScreen(int laneValue, Engine::Vector3 leftOffscren,
                                    Engine::Vector3 rightOffscrenn);
    FutureRef<> MovePrizeToHud(int laneValue, Engine::Vector3 hudPosition);
    void ResetPrizeStack(int laneValue);
    // The lane's x, shared by the miners and the bat; nothing (logged) for a
    // number that names no pile.
    std::optional<float> GetLanePosition(int laneNumber) const;
    int GetNumberOfLanes() const { return numberOfCols; }
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    // The lane's pile; null (logged) for a number that names none.
    Prize* Pile(int laneNumber) const;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::Ombrith
