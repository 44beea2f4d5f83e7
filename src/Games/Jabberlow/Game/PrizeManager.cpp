/*
 * Runs a row of pooled prize stacks indexed by column. Init fills the free list openPrizes, which
 * PopFree takes from and ResetTargetState gives back to, while usedPrizes holds what stands in
 * each column. A round goes through SetTargetNextPositions, MovePrizesOver and DropTopPrize, and
 * the token moves then act on currentDisplayedTarget, the stack in column 0. ResetUseableTargets
 * closes the round and clears prizesSet, without which the next layout is refused. Reconnect
 * rebuilds the whole row in place instead of moving it.
 */
#include "src/Games/Jabberlow/Game/PrizeManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Games::ShootingGallery {

using Quorvel::Common::Sequencing::Tasks;

void PrizeManager::Init() {
    const auto size = static_cast<std::size_t>(std::max(0, prizesPoolSize));
    openPrizes.assign(size, nullptr);
    usedPrizes.assign(size, nullptr);
    dataCopier.assign(size, nullptr);
    pool.clear();
    currentDisplayedTarget = nullptr;
    prizesSet = false;
    // The free list is used as a stack: this index points at its topmost free entry, and -1 means
    // nothing is free.
    openTopIndex = static_cast<int>(size) - 1;
    const Engine::Vector3 park = offscreenLeft ? offscreenLeft->Position() : Engine::Vector3{};
    for (std::size_t i = 0; i < size; ++i) {
        auto* go = Engine::Templates::Instantiate(prizeStackTemplate, &GetGameObject());
        auto* prize = go ? go->GetComponent<Prize>() : nullptr;
        if (!prize)
            throw Quorvel::Common::QuorvelException("Prize stack template " + prizeStackTemplate +
                                                    " not found.");
        prize->Init(park);
        openPrizes[i] = prize;
        pool.push_back(prize);
    }
    mysteryValueOnDeck = false;
    const float start = colStartPos ? colStartPos->Position().x : 0;
    const float end = colEndPos ? colEndPos->Position().x : 0;
    // Columns run from the start anchor towards the end anchor. Anchors at x 330 and -430 with
    // five columns give a spacing of 190, so ColumnX(1) is 140 and ColumnX(4) is -430. A single
    // column gets 0, which avoids dividing by zero.
    distanceBetweenCols = numberOfCols > 1 ? (start - end) / static_cast<float>(numberOfCols - 1) : 0;
}

float PrizeManager::ColumnX(int col) const {
    return (colStartPos ? colStartPos->Position().x : 0) - distanceBetweenCols * static_cast<float>(col);
}

// Clears each slot it passes and skips references that have gone null, so the result is either a
// live stack or null when the list is used up.
Engine::Ref<Prize> PrizeManager::PopFree() {
    while (openTopIndex >= 0) {
        Engine::Ref<Prize> prize = openPrizes[static_cast<std::size_t>(openTopIndex)];
        openPrizes[static_cast<std::size_t>(openTopIndex--)] = nullptr;
        if (prize) return prize;
    }
    return nullptr;
}

void PrizeManager::SetTargetNextPositions(Quorvel::List<ShootingGalleryPrizeData> prizesData) {
    if (prizesSet) return;
    const int places = static_cast<int>(usedPrizes.size());
    const int count = prizesData.IsNull() ? 0 : static_cast<int>(prizesData.Count());
    // Every entry needs a stack while the stacks that stand `moveDistance`
    // columns behind are still on the board: lay out what fits.
    const int fits = std::clamp(places - std::max(0, moveDistance), 0, count);
    if (fits < count)
        Engine::Log::Warning(
            fmt::format("The prize board lays out {} of {} prizes: its pool holds {}.", fits, count, places));
    const float height = colStartPos ? colStartPos->Position().y : 0;
    for (int c = 0; c < fits; ++c) {
        auto& entry = prizesData[static_cast<std::size_t>(c)];
        // Column s is where the stack for column c stands now. With moveDistance 1, entry 0 takes
        // over the stack in column 1, and an entry whose column s is empty gets a free stack that
        // enters from ColumnX(s).
        const int s = c + moveDistance;
        Engine::Ref<Prize> stack;
        if (s >= 0 && s < places && usedPrizes[static_cast<std::size_t>(s)]) {
            stack = usedPrizes[static_cast<std::size_t>(s)];
            usedPrizes[static_cast<std::size_t>(s)] = nullptr;
        } else {
            stack = PopFree();
            if (!stack) break;
            stack->SetEnabled(true);
        }
        dataCopier[static_cast<std::size_t>(c)] = stack;
        if (c == 0) {
            // A front stack that already carries a mystery keeps it whatever the new entry says.
            // The flag is written into the entry so that SetTargetData below receives it too.
            if (stack->myData.IsMystery) {
                mysteryValueOnDeck = true;
                entry.IsMystery = true;
            } else {
                mysteryValueOnDeck = entry.IsMystery;
            }
            currentDisplayedTarget = stack;
        }
        stack->SetTargetData(ColumnX(c), height, c, ColumnX(s), entry.IsMystery, entry.Value,
                             entry.RoundNumber);
    }
    if (fits == 0) {
        currentDisplayedTarget = nullptr;
        mysteryValueOnDeck = false;
    }
    // What the move takes out of play goes back to the pool.
    for (auto& left : usedPrizes)
        if (left) {
            // With moveDistance 2 the entries take stacks from column 2 onwards, so one still in
            // column 1 ends up here. This is why the new row is built in dataCopier: writing
            // straight into usedPrizes would overwrite such a stack before it was parked.
            ResetTargetState(*left);
            left = nullptr;
        }
    for (std::size_t i = 0; i < usedPrizes.size(); ++i) {
        usedPrizes[i] = dataCopier[i];
        dataCopier[i] = nullptr;
    }
    prizesSet = true;
}

PrizeManager::FutureRef<> PrizeManager::MovePrizesOver(int distanceToMove) {
    std::vector<FutureRef<>> moves;
    // The time grows with the distance, so speed stays constant: two columns at 0.4 per column
    // take 0.8.
    for (auto& p : usedPrizes)
        if (p) moves.push_back(p->MoveTargetOverTask(timeToMoveCol * static_cast<float>(distanceToMove)));
    return Tasks::All(std::move(moves));
}

PrizeManager::FutureRef<> PrizeManager::DropTopPrize() {
    prizeDropped = false;
    if (!currentDisplayedTarget) {
        // With nothing to drop the flag is raised at once, so a caller polling PrizeDropped does
        // not wait for a drop that never comes.
        prizeDropped = true;
        return Tasks::EmptyTween();
    }
    auto drop = currentDisplayedTarget->DropPrize(GetPrizePosition());
    Engine::Ref<PrizeManager> self(this);
    drop->Then([self] {
        if (self) self->prizeDropped = true;
    });
    return drop;
}

void PrizeManager::RevealMysteryValues() {
    if (currentDisplayedTarget) currentDisplayedTarget->RevealMysteryValue();
    mysteryValueOnDeck = false;
}

PrizeManager::FutureRef<> PrizeManager::ShowPrizes() {
    return currentDisplayedTarget ? currentDisplayedTarget->FanOutTokens() : Tasks::EmptyTween();
}

PrizeManager::FutureRef<> PrizeManager::MovePrizeToHud(Engine::Vector3 position) {
    return currentDisplayedTarget ? currentDisplayedTarget->MoveTokensToHud(position) : Tasks::EmptyTween();
}

PrizeManager::FutureRef<> PrizeManager::MoveTokensOffScreen() {
    if (!currentDisplayedTarget) return Tasks::EmptyTween();
    return currentDisplayedTarget->MoveTokensOffScreen(
        offscreenLeft ? offscreenLeft->Position() : Engine::Vector3{},
        offscreenRight ? offscreenRight->Position() : Engine::Vector3{});
}

void PrizeManager::ResetUseableTargets() {
    if (!currentDisplayedTarget) return;
    ResetTargetState(*currentDisplayedTarget);
    // The front stack is back in the free list by now. Left in column 0 as well, it would be
    // parked a second time by the next layout.
    if (!usedPrizes.empty()) usedPrizes[0] = nullptr;
    currentDisplayedTarget = nullptr;
    prizesSet = false;
}

void PrizeManager::ResetTargetState(Prize& prizeTarget) {
    prizeTarget.ResetState();
    prizeTarget.SetEnabled(false);
    // The bound keeps a surplus return from writing past the end of the list.
    if (openTopIndex + 1 < static_cast<int>(openPrizes.size()))
        openPrizes[static_cast<std::size_t>(++openTopIndex)] = &prizeTarget;
}

void PrizeManager::ResetAllPrizeData() {
    for (auto& p : usedPrizes) {
        if (!p) continue;
        ResetTargetState(*p);
        p->Reconnect();
        p = nullptr;
    }
    currentDisplayedTarget = nullptr;
    prizesSet = false;
}

void PrizeManager::Reconnect(Quorvel::List<ShootingGalleryPrizeData> prizesData, int autoProgression) {
    prizesSet = false;
    ResetAllPrizeData();
    // Distance 0 makes each stack's start column equal its target column and leaves the full pool
    // available. The real distance is restored at the end for the next round's layout.
    moveDistance = 0;
    SetTargetNextPositions(prizesData);
    for (auto& p : usedPrizes)
        if (p) p->GetGameObject().GetTransform().SetPosition(p->targetPosition);
    if (mysteryValueOnDeck) RevealMysteryValues();
    moveDistance = autoProgression;
}

Engine::Vector3 PrizeManager::GetPrizePosition() const {
    return prizePosition ? prizePosition->Position() : Engine::Vector3{};
}

Engine::Vector3 PrizeManager::MysteryFlourishPosition() const {
    return mysteryFlourishPosition ? mysteryFlourishPosition->Position() : GetPrizePosition();
}

int PrizeManager::StacksInPlay() const {
    int n = 0;
    for (auto& p : pool)
        if (p && p->Col >= 0) ++n;
    return n;
}

}  // namespace Quorvel::Games::ShootingGallery
