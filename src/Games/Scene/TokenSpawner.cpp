/*
 * Moves pooled objects between two array-backed stacks, each with a top index that is -1 when the
 * stack is empty. Init fills the free stack and measures the spawn area; FanOutTokens pops from it
 * and pushes onto the used stack, MoveTokensToHud tweens whatever is in use, and ResetTokens
 * pushes it back. Both arrays get their size in Init alone, so the other methods rely on Init
 * having run.
 */
#include "src/Games/Scene/TokenSpawner.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "src/Games/Scene/GameUtils.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Games::Common {

using Quorvel::Common::Sequencing::AllTask;
using Quorvel::Common::Sequencing::FutureRef;
using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::EaseType;

void TokenSpawner::Init() {
    const int count = std::max(0, numberOfParticles);
    openParticles.assign(static_cast<std::size_t>(count), nullptr);
    usedParticles.assign(static_cast<std::size_t>(count), nullptr);
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* token = Engine::Templates::Instantiate(particleTemplate, &GetGameObject());
        // The top indices are set after the loop, so a throw during the first Init leaves both
        // stacks reading as empty.
        if (!token)
            throw Quorvel::Common::QuorvelException("Token template " + particleTemplate + " not found.");
        token->SetActive(false);
        openParticles[static_cast<std::size_t>(i)] = token;
        if (i == 0) originalParticleScale = token->GetTransform().LocalScale();
    }
    openPartTopIndex = count - 1;
    usedPartTopIndex = -1;
    spawnAreaDimensions = {0, 0, 0};
    if (spawnRect) {
        Engine::Vector3 corners[4];  // bottom-left, top-left, top-right, bottom-right
        spawnRect->GetWorldCorners(corners);
        // Width comes from the top edge and height from the left one: corners (0,0), (0,2), (3,2),
        // (3,0) give 3 by 2.
        spawnAreaDimensions = {std::abs(corners[2].x - corners[1].x), std::abs(corners[1].y - corners[0].y),
                               0};
    }
}

Engine::Rect TokenSpawner::DrawnArea() const {
    // The outermost canvas the spawner draws in: nested canvases may be smaller than the screen.
    Engine::Canvas* outer = nullptr;
    // The walk goes on past the first canvas it meets, so the one nearest the root is the last
    // assigned.
    for (const Engine::GameObject* g = &GetGameObject(); g; g = g->Parent())
        if (auto* c = g->GetComponent<Engine::Canvas>()) outer = c;
    if (!outer) return {};
    return outer->GetRectTransform().WorldRect();
}

Engine::Vector2 TokenSpawner::TokenHalfExtents(const Engine::GameObject& token) {
    const auto* rect = token.GetTransformAs<Engine::RectTransform>();
    // Without a RectTransform the token counts as a bare point, and only its position is kept
    // inside.
    if (!rect) return {0, 0};
    Engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    return {std::abs(corners[2].x - corners[0].x) / 2, std::abs(corners[2].y - corners[0].y) / 2};
}

void TokenSpawner::KeepInside(std::vector<Engine::Vector3>& points, Engine::Vector2 halfExtents,
                              const Engine::Rect& area) {
    if (points.empty() || area.width <= 0 || area.height <= 0) return;
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const auto& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The whole pattern moves, so it keeps its shape; a pattern wider than the
    // area is centred in it.
    auto shift = [](float low, float high, float areaLow, float areaHigh) {
        // A pattern from 0 to 12 in an area from 2 to 8 moves by 5 - 6 = -1, so it sticks out by 3
        // on both sides.
        if (high - low > areaHigh - areaLow) return (areaLow + areaHigh) / 2 - (low + high) / 2;
        // The pattern fits from here on, so at most one edge can be over: -3 to 4 in an area from
        // 0 to 10 moves by 3, to 0 to 7.
        if (low < areaLow) return areaLow - low;
        if (high > areaHigh) return areaHigh - high;
        return 0.0f;
    };
    const float dx = shift(minX - halfExtents.x, maxX + halfExtents.x, area.XMin(), area.XMax());
    const float dy = shift(minY - halfExtents.y, maxY + halfExtents.y, area.YMin(), area.YMax());
    for (auto& p : points) {
        p.x += dx;
        p.y += dy;
    }
}

FutureRef<AllTask> TokenSpawner::FanOutTokens(int particlesToSpawn, Engine::Vector3 spawnLocation) {
    GetGameObject().GetTransform().SetPosition(spawnLocation);
    // Bounded by the free tokens, so the pops below cannot take openPartTopIndex under -1: 14
    // asked with 10 free shows 10.
    const int shown = std::clamp(particlesToSpawn, 0, FreeCount());
    auto points = GameUtils::ConstructSpawnPositions(shown, GetGameObject().GetTransform().Position(),
                                                     spawnAreaDimensions);
    if (shown > 0) {
        // A burst from a point near the edge stays on the screen.
        const Engine::GameObject* first = openParticles[static_cast<std::size_t>(openPartTopIndex)].Get();
        // One token's size stands for all, as they come from the same template.
        if (first) KeepInside(points, TokenHalfExtents(*first), DrawnArea());
    }
    std::vector<FutureRef<>> moves;
    for (int i = 0; i < shown; ++i) {
        Engine::Ref<Engine::GameObject> token = openParticles[static_cast<std::size_t>(openPartTopIndex)];
        openParticles[static_cast<std::size_t>(openPartTopIndex--)] = nullptr;
        // A reused token still sits where its last flight ended, because ResetTokens restores its
        // scale but not its position.
        token->GetTransform().SetPosition(spawnLocation);
        auto move = Tasks::MoveTo(token->GetTransform(), points[static_cast<std::size_t>(i)], timeForSpread);
        move->SetEase(EaseType::QuadEaseInOut);
        // The captured reference is tested because the token may be gone by the time its tween
        // starts.
        move->OnStarted([token] {
            if (token) token->SetActive(true);
        });
        moves.push_back(move);
        usedParticles[static_cast<std::size_t>(++usedPartTopIndex)] = token;
    }
    return Tasks::All(std::move(moves));
}

FutureRef<AllTask> TokenSpawner::MoveTokensToHud(Engine::Vector3 hudPosition) {
    std::vector<FutureRef<>> tweens;
    for (Engine::GameObject* token : UsedTokens()) {
        auto move = Tasks::MoveTo(token->GetTransform(), hudPosition, timeForMovetoHud);
        move->SetEase(EaseType::QuadEaseInOut);
        tweens.push_back(move);
        // Both tweens last equally long, so a token reaches its final size as it arrives; three
        // tokens give six tweens.
        tweens.push_back(Tasks::Scale(token->GetTransform(), tweenParticleScale, timeForMovetoHud));
    }
    return Tasks::All(std::move(tweens));
}

void TokenSpawner::ResetTokens() {
    // Going from the bottom up changes the free order: from A, B, C a fan-out of two takes C then
    // B, and the reset leaves A, C, B.
    for (int i = 0; i <= usedPartTopIndex; ++i) {
        Engine::Ref<Engine::GameObject> token = usedParticles[static_cast<std::size_t>(i)];
        usedParticles[static_cast<std::size_t>(i)] = nullptr;
        // A destroyed token is dropped, so the pool shrinks instead of keeping a dead entry.
        if (!token) continue;
        token->SetActive(false);
        // Undoes the shrinking of MoveTokensToHud, or the next fan-out would show the token at
        // tweenParticleScale.
        token->GetTransform().SetLocalScale(originalParticleScale);
        openParticles[static_cast<std::size_t>(++openPartTopIndex)] = token;
    }
    usedPartTopIndex = -1;
}

std::vector<Engine::GameObject*> TokenSpawner::UsedTokens() const {
    std::vector<Engine::GameObject*> out;
    for (int i = 0; i <= usedPartTopIndex; ++i)
        if (auto* t = usedParticles[static_cast<std::size_t>(i)].Get()) out.push_back(t);
    return out;
}

std::vector<Engine::GameObject*> TokenSpawner::AllTokens() const {
    std::vector<Engine::GameObject*> out;
    for (int i = 0; i <= openPartTopIndex; ++i)
        if (auto* t = openParticles[static_cast<std::size_t>(i)].Get()) out.push_back(t);
    auto used = UsedTokens();
    out.insert(out.end(), used.begin(), used.end());
    return out;
}

}  // namespace Quorvel::Games::Common
