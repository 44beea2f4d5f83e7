#pragma once
// MineCartsManager: one mine cart per lane (index = lane - 1). The carts roll
// in as one train from the attacker's side when a round is prepared and
// roll back out that way after the reveal; they keep their spacing off the
// screen. Each cart wears the look of the side that attacks.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "src/Games/Ombrith/Direction.h"
#include "src/Games/Ombrith/Game/Entities/CartData.h"
#include "src/Games/Ombrith/Game/Entities/TokenCrystals.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Ombrith {

class MineCartsManager : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    // Template key of one cart; its first graphic is the cart's image.
    std::string cartTemplate;
    std::vector<CartData> carts;
    int numberOfCarts = 0;
    // The cart's look when the player or the opponent attacks.
    Engine::Color playerCartSprite{0.16f, 0.45f, 0.85f};
    Engine::Color opponentCartSprite{0.82f, 0.24f, 0.3f};
    float moveCartDuration = 2.5f;
    Quorvel::Common::Utils::EaseType moveCartsEase = Quorvel::Common::Utils::EaseType::Linear;
    Engine::Ref<TokenCrystal> colStartPos, colEndPos;
    // Their x are the train's offsets off the left and the right; the
    // player's y is the carts' height on every stop.
    Engine::Ref<Engine::Transform> playerCartAttackPosition;
    Engine::Ref<Engine::Transform> opponentCartAttackPosition;
    std::optional<std::string> moveMineCarts;

    void Init(TokenCrystals& tokenCrystals);
    // The CenterPosition of the lane's cart; nothing (logged) for a number
    // that names no lane.
    std::optional<Engine::Vector3> GetCartPosition(int cartNumber) const;
    FutureRef<> BringOnMineCarts(Direction direction);
    FutureRef<> MoveMineCartsOffscreen(Direction direction);
    void Reconnect(bool isAttacker);

protected:
    bool WantsUpdate() const override { return false; }

private:
    void Look(CartData& cart, const Engine::Color& look);
    // One group of the carts' moves, with the rolling sound at its start.
    FutureRef<> Rolling(const std::vector<FutureRef<>>& moves);
};

}  // namespace Quorvel::Games::Ombrith
