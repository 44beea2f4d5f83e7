/*
 * Builds one coin pile per crystal and passes each round's calls on to the right pile. Init must
 * run first, since it fills the list that everything else looks lanes up in. Calls for a single
 * lane go through Pile, which turns a lane number into a list index, while the round-wide calls
 * walk the list and gather the piles' futures into one. The prizesSet flag ties the round
 * together: setting or reconnecting the values raises it, and resetting a stack lowers it for the
 * next round.
 */
#include "src/Games/Ombrith/Game/Entities/PrizeManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Games/Ombrith/Game/Entities/Bat.h"
#include "src/Shared/Sequencing/AllTask.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Ombrith {

using Quorvel::Common::Sequencing::Tasks;

// Can be run again: the piles of an earlier call are destroyed and rebuilt for the current
// crystals.
void PrizeManager::Init(TokenCrystals& tokenCrystals) {
    const int n = tokenCrystals.RequireLanes();
    numberOfCols = n;
    colStartPos = &tokenCrystals.At(0);
    colEndPos = &tokenCrystals.At(n - 1);
    const float startX = colStartPos->GetGameObject().GetTransform().Position().x;
    const float endX = colEndPos->GetGameObject().GetTransform().Position().x;
    // RequireLanes has thrown for fewer than two crystals, so the divisor is at least 1. With five
    // crystals from x = -4 to x = 4 the spacing is 8 / 4 = 2.
    distanceBetweenCols = (endX - startX) / static_cast<float>(n - 1);
    prizesSet = false;
    // A mismatch is only logged; the crystal count decides how many piles are made.
    if (prizesPoolSize != n) {
        Engine::Log::Warning("Mining: " + std::to_string(prizesPoolSize) + " piles for " + std::to_string(n) +
                             " crystals; making one pile per crystal.");
    }
    for (auto& old : prizes)
        if (old) Engine::GameObject::Destroy(&old->GetGameObject());
    prizes.clear();
    const float dropY = prizeStartPosition ? prizeStartPosition->Position().y : 0;
    for (int k = 0; k < n; ++k) {
        auto* go = Engine::Templates::Instantiate(prizeStackTemplate, &GetGameObject());
        auto* pile = go ? go->GetComponent<Prize>() : nullptr;
        if (!pile) throw std::runtime_error("The pile template \"" + prizeStackTemplate + "\" has no pile.");
        // Assigned before the pile's Init, so that the pile is set up with the manager's settings
        // in place of its own default.
        pile->sharedData = sharedData;
        auto& crystal = tokenCrystals.At(k);
        Engine::Transform& marker =
            crystal.TokenMarker ? *crystal.TokenMarker : crystal.GetGameObject().GetTransform();
        // Drop points are evenly spaced between the outer crystals, whereas the resting place
        // comes from each crystal's own marker. With a start of -4 and a spacing of 2, k = 2 drops
        // from x = 0 and becomes lane 3.
        pile->Init({startX + static_cast<float>(k) * distanceBetweenCols, dropY, 0}, marker, k + 1);
        prizes.emplace_back(pile);
    }
}

Prize* PrizeManager::Pile(int laneNumber) const {
    // Checked before the cast below, where lane 0 would wrap to a huge index. Callers must still
    // test the result for null.
    if (laneNumber < 1 || laneNumber > static_cast<int>(prizes.size())) {
        Engine::Log::Warning("Mining: no coin pile for lane " + std::to_string(laneNumber) + ".");
        return nullptr;
    }
    return prizes[static_cast<std::size_t>(laneNumber - 1)].Get();
}

PrizeManager::FutureRef<> PrizeManager::SetAndDropLaneValues(const Quorvel::List<std::int64_t>& prizesData) {
    // A repeated call in the same round gets an empty tween and leaves the piles as they are.
    if (prizesSet) return Tasks::EmptyTween();
    std::vector<FutureRef<>> drops;
    const std::size_t count = prizesData.IsNull() ? 0 : prizesData.Count();
    if (count > prizes.size())
        Engine::Log::Warning("Mining: the round names " + std::to_string(count) + " lanes; the board has " +
                             std::to_string(prizes.size()) + ".");
    // Stops at the shorter of the two lists: six values on a five-lane board fill five piles, and
    // a shorter list leaves the remaining piles untouched.
    for (std::size_t i = 0; i < count && i < prizes.size(); ++i)
        if (prizes[i]) drops.push_back(prizes[i]->DropPrizesIntoStack(prizesData[i]));
    // Raised as soon as the drops are started, not when they finish, so a second call during the
    // animation is also turned away.
    prizesSet = true;
    return Tasks::All(drops);
}

void PrizeManager::Reconnect(const Quorvel::List<std::int64_t>& laneData) {
    const std::size_t count = laneData.IsNull() ? 0 : laneData.Count();
    for (std::size_t i = 0; i < count && i < prizes.size(); ++i)
        if (prizes[i]) prizes[i]->Reconnect(laneData[i]);
    // Makes a later SetAndDropLaneValues a no-op until a reset, so restored piles are not dropped
    // in again. Reconnect itself ignores the flag and can be repeated.
    prizesSet = true;
}

PrizeManager::FutureRef<> PrizeManager::RemoveStackText() {
    std::vector<FutureRef<>> fades;
    for (int i = 0; i < numberOfCols && i < static_cast<int>(prizes.size()); ++i)
        if (prizes[static_cast<std::size_t>(i)])
            fades.push_back(prizes[static_cast<std::size_t>(i)]->RemoveStackText());
    return Tasks::All(fades);
}

PrizeManager::FutureRef<> PrizeManager::ShowPrizes(int laneValue, Engine::Vector3 fanOutPosition) {
    auto* pile = Pile(laneValue);
    // An unknown lane yields an empty tween, so the caller gets a future either way; the other
    // single-lane moves below do the same.
    return pile ? pile->FanOutTokens(fanOutPosition) : Tasks::EmptyTween();
}

PrizeManager::FutureRef<> PrizeManager::DropTokensToPosition(int finalLaneValue,
                                                             Engine::Vector3 finalPosition,
                                                             bool landsInCart) {
    auto* pile = Pile(finalLaneValue);
    return pile ? pile->DropLaneToPosition(finalPosition, landsInCart) : Tasks::EmptyTween();
}

PrizeManager::FutureRef<> PrizeManager::DropTokensWithDeflection(int finalLaneValue, Bat& batToDeflect,
                                                                 Engine::Vector3 finalPoint,
                                                                 bool landsInCart) {
    auto* pile = Pile(finalLaneValue);
    return pile ? pile->DropLaneWithDeflection(batToDeflect, finalPoint, landsInCart) : Tasks::EmptyTween();
}

PrizeManager::FutureRef<> PrizeManager::MoveTokensOffScreen(int laneValue, Engine::Vector3 leftOffscren,
                                                            Engine::Vector3 rightOffscrenn) {
    auto* pile = Pile(laneValue);
    return pile ? pile->MoveTokensOffScreen(leftOffscren, rightOffscrenn) : Tasks::EmptyTween();
}

PrizeManager::FutureRef<> PrizeManager::MovePrizeToHud(int laneValue, Engine::Vector3 hudPosition) {
    auto* pile = Pile(laneValue);
    return pile ? pile->MoveTokensToHud(hudPosition) : Tasks::EmptyTween();
}

void PrizeManager::ResetPrizeStack(int laneValue) {
    if (auto* pile = Pile(laneValue)) {
        pile->ResetTokens();
        pile->SetEnabled(false);
    }
    // Lowered even when the lane names no pile, since otherwise the next round's values would be
    // refused. Only the given lane's tokens are reset.
    prizesSet = false;
}

std::optional<float> PrizeManager::GetLanePosition(int laneNumber) const {
    auto* pile = Pile(laneNumber);
    if (!pile) return std::nullopt;
    return pile->GetStackPosition().x;
}

}  // namespace Quorvel::Games::Ombrith
