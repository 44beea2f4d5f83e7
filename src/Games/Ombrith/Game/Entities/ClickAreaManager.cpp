/*
 * Builds one click area per lane from the token crystals and afterwards drives the areas as a
 * group. Init has to run first, because it fills the area list and the lane count that every
 * lookup by number is checked against. The two bring-on methods pick a row height and hand it to
 * AnimateOnAreas, while the removal methods choose areas by whether their input is still on.
 */
#include "src/Games/Ombrith/Game/Entities/ClickAreaManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Games::Ombrith {

using Quorvel::Common::Sequencing::Tasks;

void ClickAreaManager::Init(TokenCrystals& tokenCrystals, std::function<void(InteractionArea&)> onClick) {
    const int n = tokenCrystals.RequireLanes();
    numberOfButtons = n;
    colStartPos = &tokenCrystals.At(0);
    colEndPos = &tokenCrystals.At(n - 1);
    // For an even count this is the right-hand one of the two middle crystals.
    if (auto& middle = tokenCrystals.At(n / 2); middle.TokenMarker) playerAttackPosition = middle.TokenMarker;
    // Areas from an earlier call are destroyed first, so a second Init does not leave old buttons
    // beside the new ones.
    for (auto& old : areas)
        if (old) Engine::GameObject::Destroy(&old->GetGameObject());
    areas.clear();
    const float y = colStartPos->GetGameObject().GetTransform().Position().y;
    for (int i = 0; i < n; ++i) {
        auto* go = Engine::Templates::Instantiate(interactionTemplate, &GetGameObject());
        auto* area = go ? go->GetComponent<InteractionArea>() : nullptr;
        if (!area)
            throw std::runtime_error("The click-area template \"" + interactionTemplate + "\" has no area.");
        const float x = tokenCrystals.At(i).GetGameObject().GetTransform().Position().x;
        // The last argument is the lane number: index 0 gets 1, which GetArea turns back into
        // index 0.
        area->Init(false, {x, y, 0}, onClick, i + 1);
        area->SetEnabled(false);
        areas.emplace_back(area);
    }
}

ClickAreaManager::InteractionArea* ClickAreaManager::GetArea(int value) const {
    if (!IsLane(value)) {
        Engine::Log::Warning("Mining: no click area for lane " + std::to_string(value) + ".");
        return nullptr;
    }
    // IsLane has limited value to the areas Init added, so lane 3 reads index 2 and the index
    // stays in range.
    return areas[static_cast<std::size_t>(value - 1)].Get();
}

std::optional<Engine::Vector3> ClickAreaManager::GetInteractionPosition(int laneNumber,
                                                                        bool isAttacker) const {
    auto* area = GetArea(laneNumber);
    const auto& row = isAttacker ? playerAttackPosition : playerDefensePosition;
    // An unset row marker also gives nothing, and without a log line if the lane itself is valid.
    if (!area || !row) return std::nullopt;
    return Engine::Vector3{area->GetGameObject().GetTransform().Position().x, row->Position().y, 0};
}

void ClickAreaManager::SetInputEnabled(bool isEnabled) {
    for (auto& a : areas)
        if (a) a->SetInputEnabled(isEnabled);
}

void ClickAreaManager::TogggleRotation(bool isEnabled) {
    for (auto& a : areas)
        if (a) a->TogggleRotation(isEnabled);
}

ClickAreaManager::FutureRef<> ClickAreaManager::BringOnInteractionAttack() {
    // Without a marker the areas come on at height 0.
    return AnimateOnAreas(playerAttackPosition ? playerAttackPosition->Position().y : 0);
}

ClickAreaManager::FutureRef<> ClickAreaManager::BringOnInteractionDefense() {
    return AnimateOnAreas(playerDefensePosition ? playerDefensePosition->Position().y : 0);
}

ClickAreaManager::FutureRef<> ClickAreaManager::AnimateOnAreas(float yPosition) {
    auto sequence = Tasks::Sequence();
    std::vector<FutureRef<>> group;
    for (auto& a : areas) {
        if (!a) continue;
        // Each area keeps its own x, read when the sequence is built, so just the height depends
        // on the role.
        const float x = a->GetGameObject().GetTransform().Position().x;
        group.push_back(a->AnimateOn({x, yPosition, 0}));
    }
    sequence->Append(Tasks::All(group));
    return sequence;
}

ClickAreaManager::FutureRef<> ClickAreaManager::AnimateOffInteractionAreas() {
    auto sequence = Tasks::Sequence();
    std::vector<FutureRef<>> group;
    // The input test runs when this is called, so the chosen area's input must already be off by
    // then for it to stay.
    for (auto& a : areas)
        if (a && a->IsButtonEnabled()) group.push_back(a->AnimateOff());
    sequence->Append(Tasks::All(group));
    return sequence;
}

// Applies the same input test as the animated removal, but acts at once and returns nothing to
// wait for.
void ClickAreaManager::Reconnect() {
    for (auto& a : areas) {
        if (!a || !a->IsButtonEnabled()) continue;
        a->RemoveFromScreen();
        a->TogggleRotation(false);
    }
}

}  // namespace Quorvel::Games::Ombrith
