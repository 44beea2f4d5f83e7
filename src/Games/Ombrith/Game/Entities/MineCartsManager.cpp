/*
 * Spaces one cart per lane between the first and last crystal and gives each a lane stop and two
 * side stops, from which the later moves are built. Init has to come first, since the moves and
 * the position lookup read the list it fills. Rolling in and rolling out both build one move per
 * cart and pass the group to Rolling, which adds a single sound. Reconnect skips the moves and
 * puts the carts directly on their lanes.
 */
#include "src/Games/Ombrith/Game/Entities/MineCartsManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::Ombrith {

using Quorvel::Common::Sequencing::Tasks;

void MineCartsManager::Init(TokenCrystals& tokenCrystals) {
    const int n = tokenCrystals.RequireLanes();
    numberOfCarts = n;
    colStartPos = &tokenCrystals.At(0);
    colEndPos = &tokenCrystals.At(n - 1);
    const float startX = colStartPos->GetGameObject().GetTransform().Position().x;
    const float endX = colEndPos->GetGameObject().GetTransform().Position().x;
    const float mid = (startX + endX) / 2;
    // Five crystals from x -4 to 4 give a spacing of 2 and centres at -4, -2, 0, 2 and 4.
    const float spacing = (endX - startX) / static_cast<float>(n - 1);
    const Engine::Vector3 player =
        playerCartAttackPosition ? playerCartAttackPosition->Position() : Engine::Vector3{};
    const Engine::Vector3 opponent =
        opponentCartAttackPosition ? opponentCartAttackPosition->Position() : Engine::Vector3{};
    // Clears away the carts of an earlier Init before new ones are made under the same parent.
    for (auto& old : carts)
        if (old.Cart) Engine::GameObject::Destroy(old.Cart.Get());
    carts.clear();
    for (int j = 0; j < n; ++j) {
        auto* go = Engine::Templates::Instantiate(cartTemplate, &GetGameObject());
        if (!go) throw std::runtime_error("The cart template \"" + cartTemplate + "\" cannot be made.");
        CartData cart;
        cart.Cart = go;
        cart.CartImage = go->GetComponent<Engine::Graphic>();
        cart.CenterPosition = {startX + spacing * static_cast<float>(j), player.y, 0};
        // Both side stops shift the lane x by one amount for the whole train, which keeps the gaps
        // equal. With mid 0 and a player x of -10, the carts centred at -4 and -2 wait at -14 and
        // -12.
        cart.PlayerPosition = {mid + player.x + cart.CenterPosition.x, player.y, 0};
        cart.OpponentPosition = {mid + opponent.x + cart.CenterPosition.x, player.y, 0};
        // Carts stay hidden until the start callback in BringOnMineCarts, or Reconnect, shows
        // them.
        go->SetActive(false);
        carts.push_back(cart);
    }
}

std::optional<Engine::Vector3> MineCartsManager::GetCartPosition(int cartNumber) const {
    // Checks against the list itself, so a call before Init finds no cart and returns nothing.
    if (cartNumber < 1 || cartNumber > static_cast<int>(carts.size())) {
        Engine::Log::Warning("Mining: no cart for lane " + std::to_string(cartNumber) + ".");
        return std::nullopt;
    }
    return carts[static_cast<std::size_t>(cartNumber - 1)].CenterPosition;
}

MineCartsManager::FutureRef<> MineCartsManager::Rolling(const std::vector<FutureRef<>>& moves) {
    auto sequence = Tasks::Sequence();
    sequence->Append(Tasks::All(moves));
    Engine::Ref<MineCartsManager> self(this);
    // The sound hangs on the outer sequence rather than on the single moves, so it plays once for
    // the train and not once per cart.
    sequence->OnStarted([self] {
        if (self && Quorvel::Common::SoundManager::Instance)
            Quorvel::Common::SoundManager::Instance->PlaySingle(self->moveMineCarts);
    });
    return sequence;
}

// The look is a tint on the cart's image; a cart whose template has no graphic keeps its
// appearance.
void MineCartsManager::Look(CartData& cart, const Engine::Color& look) {
    if (cart.CartImage) cart.CartImage->SetColor(look);
}

MineCartsManager::FutureRef<> MineCartsManager::BringOnMineCarts(Direction direction) {
    std::vector<FutureRef<>> group;
    Engine::Ref<MineCartsManager> self(this);
    for (std::size_t j = 0; j < carts.size(); ++j) {
        if (!carts[j].Cart) continue;
        auto move = Tasks::MoveTo(carts[j].Cart->GetTransform(), carts[j].CenterPosition, moveCartDuration);
        move->SetEase(moveCartsEase);
        // Captures the index instead of a reference, because Init may clear and refill the list
        // before the move starts; the checks below then skip a cart that is gone. Placing and
        // tinting wait for the start, so building the sequence early does not disturb carts still
        // in view.
        move->OnStarted([self, j, direction] {
            if (!self || j >= self->carts.size() || !self->carts[j].Cart) return;
            auto& cart = self->carts[j];
            if (direction == Direction::Left) {
                cart.Cart->GetTransform().SetPosition(cart.PlayerPosition);
                self->Look(cart, self->playerCartSprite);
            } else if (direction == Direction::Right) {
                cart.Cart->GetTransform().SetPosition(cart.OpponentPosition);
                self->Look(cart, self->opponentCartSprite);
            }
            // Shown after it has been placed and tinted, so it does not appear at its old stop or
            // in the other side's colour.
            cart.Cart->SetActive(true);
        });
        group.push_back(move);
    }
    return Rolling(group);
}

MineCartsManager::FutureRef<> MineCartsManager::MoveMineCartsOffscreen(Direction direction) {
    std::vector<FutureRef<>> group;
    for (std::size_t j = 0; j < carts.size(); ++j) {
        if (!carts[j].Cart) continue;
        const auto& cart = carts[j];
        const Engine::Vector3 to = direction == Direction::Right  ? cart.OpponentPosition
                                   : direction == Direction::Left ? cart.PlayerPosition
                                                                  : Engine::Vector3{};
        auto move = Tasks::MoveTo(cart.Cart->GetTransform(), to, moveCartDuration);
        move->SetEase(moveCartsEase);
        // The callback holds the cart object itself and needs neither the list nor the manager
        // when the move ends.
        Engine::Ref<Engine::GameObject> go = cart.Cart;
        move->Then([go] {
            if (go) go->SetActive(false);
        });
        group.push_back(move);
    }
    return Rolling(group);
}

// Restores a round in progress: every cart stands on its lane in the attacker's colour, with no
// roll and no sound.
void MineCartsManager::Reconnect(bool isAttacker) {
    for (auto& cart : carts) {
        if (!cart.Cart) continue;
        cart.Cart->SetActive(true);
        cart.Cart->GetTransform().SetPosition(cart.CenterPosition);
        Look(cart, isAttacker ? playerCartSprite : opponentCartSprite);
    }
}

}  // namespace Quorvel::Games::Ombrith
