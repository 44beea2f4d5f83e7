/*
 * Keeps prize tokens in two fixed arrays, a free stack and an in-play list, each with a top index
 * that is -1 when empty. Init fills the free stack and records the token's normal scale and
 * colour. DropPrizeTokens or Reconnect then takes tokens into play and stacks them, and the flight
 * methods act on whatever is in play. Flights leave tokens in the in-play list; ResetTokens hides
 * them and makes them free again. DropPrizeTokens does not reset by itself, so tokens still in
 * play reduce what it can show.
 */
#include "src/Games/Feldcrank/Game/PrizeSpawner.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Games::MagnetGame {

using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::EaseType;

void PrizeSpawner::Init() {
    if (!openParticles.empty()) return;  // the pool is made once
    const int count = std::max(0, numberOfTokens);
    // Both arrays get full size here and are indexed afterwards, never resized. With 5 tokens the
    // free top starts at 4 and the in-play top at -1.
    openParticles.assign(static_cast<std::size_t>(count), nullptr);
    usedParticles.assign(static_cast<std::size_t>(count), nullptr);
    Engine::GameObject* last = nullptr;
    for (int i = 0; i < count; ++i) {
        Engine::GameObject* token = Engine::Templates::Instantiate(tokenTemplate, &GetGameObject());
        if (!token)
            throw Quorvel::Common::QuorvelException("Token template " + tokenTemplate + " not found.");
        auto* graphic = token->GetComponent<Engine::Graphic>();
        if (!graphic)
            throw Quorvel::Common::QuorvelException("Token template " + tokenTemplate + " has no graphic.");
        token->SetActive(false);
        openParticles[static_cast<std::size_t>(i)] = graphic;
        last = token;
    }
    openPartTopIndex = count - 1;
    usedPartTopIndex = -1;
    PrizeAmount = 0;
    // The last token made supplies the scale and colour that later drops restore. An empty pool
    // keeps the field defaults.
    if (last) {
        originalParticleScale = last->GetTransform().LocalScale();
        originalColor = last->GetComponent<Engine::Graphic>()->GetColor();
    }
    noAlpha = originalColor.WithAlpha(0);
    topPrizePos = {0, 0, 0};
    if (tieSpawnArea) {
        Engine::Vector3 corners[4];
        tieSpawnArea->GetWorldCorners(corners);
        // Corners 0 and 2 are diagonal opposites, so these two points give the full x and y range
        // for the tie scatter.
        lowerLeftCorner = corners[0];
        upperRightCorner = corners[2];
    }
}

// Moves one token between the stacks by shifting both tops: from 4 and -1, one take gives 3 and 0.
// The vacated free slot is nulled so that a token is held by one array at a time.
Engine::Graphic* PrizeSpawner::TakeToken() {
    if (openPartTopIndex < 0 || usedPartTopIndex + 1 >= static_cast<int>(usedParticles.size()))
        return nullptr;
    Engine::Ref<Engine::Graphic> token = openParticles[static_cast<std::size_t>(openPartTopIndex)];
    openParticles[static_cast<std::size_t>(openPartTopIndex--)] = nullptr;
    usedParticles[static_cast<std::size_t>(++usedPartTopIndex)] = token;
    return token.Get();
}

// Walks the in-play list from its start, pushing each token back on the free stack, so the token
// taken last is the next one taken. The scale is restored because MoveTokensToHud shrinks tokens
// to zero.
void PrizeSpawner::ResetTokens() {
    for (int i = 0; i <= usedPartTopIndex; ++i) {
        Engine::Ref<Engine::Graphic> token = usedParticles[static_cast<std::size_t>(i)];
        usedParticles[static_cast<std::size_t>(i)] = nullptr;
        // A token whose object is gone is dropped from the pool, which leaves fewer free tokens
        // for later rounds.
        if (!token) continue;
        token->GetGameObject().SetActive(false);
        token->GetTransform().SetLocalScale(originalParticleScale);
        openParticles[static_cast<std::size_t>(++openPartTopIndex)] = token;
    }
    usedPartTopIndex = -1;
}

// Places the tokens at the spawn point, transparent, and builds their staggered falls. PrizeAmount
// and the top position are set before the tweens finish, so GetTopPosition gives the final stack
// top as soon as this returns.
PrizeSpawner::FutureRef<> PrizeSpawner::DropPrizeTokens(int number) {
    PrizeAmount = number;
    auto sequence = Tasks::Sequence();
    topPrizePos = {0, 0, 0};
    if (!spawnPosition || !startPrizePosition) return sequence;
    const Engine::Vector3 from = spawnPosition->Position();
    const float baseY = startPrizePosition->Position().y;
    // A prize of 7 with 5 free tokens shows 5; a negative prize gives a negative limit and the
    // loop does not run.
    const int shown = std::min(number, FreeCount());
    for (int index = 0; index < shown; ++index) {
        Engine::Graphic* token = TakeToken();
        if (!token) break;
        auto& transform = token->GetTransform();
        transform.SetPosition(from);
        token->SetColor(noAlpha);
        transform.SetLocalScale(originalParticleScale);
        transform.SetSiblingIndex(index);
        // Tokens fall straight down: x and z come from the spawn point and only the height from
        // the stack's base. With a base of 10 and a spacing of 2, the third token lands at 14.
        const Engine::Vector3 target{from.x, baseY + distanceBetweenTokens * static_cast<float>(index),
                                     from.z};
        token->GetGameObject().SetActive(true);
        std::vector<FutureRef<>> steps;
        // The delay grows with the index, so at 0.1 seconds per token the third one waits 0.2.
        if (index > 0) steps.push_back(Tasks::Wait(timeToNextToken * static_cast<float>(index)));
        steps.push_back(Tasks::ColorTo(*token, originalColor, fadeInTime));
        auto fall = Tasks::MoveTo(transform, target, timeTokenToFall);
        fall->SetEase(EaseType::CubicEaseIn);
        // The clip name is copied into the callback, so playing it does not depend on the spawner
        // still existing.
        fall->Then([sound = coinDroppedSFX] {
            if (auto s = Quorvel::Common::SoundManager::Instance) s->PlaySingle(sound);
        });
        steps.push_back(fall);
        sequence->Insert(Tasks::Chain(std::move(steps)));
        topPrizePos = target;
    }
    return sequence;
}

// Builds the finished stack without tweens or sound. Resetting first frees the tokens of an
// earlier stack, so the whole pool can be used for this prize.
void PrizeSpawner::Reconnect(int prizeAmount) {
    ResetTokens();
    PrizeAmount = prizeAmount;
    topPrizePos = {0, 0, 0};
    if (!startPrizePosition) return;
    const Engine::Vector3 base = startPrizePosition->Position();
    const int shown = std::min(prizeAmount, FreeCount());
    for (int index = 0; index < shown; ++index) {
        Engine::Graphic* token = TakeToken();
        if (!token) break;
        auto& transform = token->GetTransform();
        const Engine::Vector3 at{base.x, base.y + distanceBetweenTokens * static_cast<float>(index),
                                 transform.Position().z};
        transform.SetPosition(at);
        token->SetColor(originalColor);
        transform.SetLocalScale(originalParticleScale);
        transform.SetSiblingIndex(index);
        token->GetGameObject().SetActive(true);
        topPrizePos = at;
    }
}

// Pairs tokens and points in the order the tokens were taken, so the bottom of the stack gets the
// first point. Surplus points are ignored.
PrizeSpawner::FutureRef<> PrizeSpawner::MoveTokensToMagnet(const std::vector<Engine::Vector3>& points) {
    std::vector<FutureRef<>> moves;
    const auto tokens = TokensInPlay();
    for (std::size_t i = 0; i < tokens.size() && i < points.size(); ++i) {
        auto move = Tasks::MoveTo(tokens[i]->GetTransform(), points[i], timeToMoveOffScreen);
        move->SetEase(EaseType::QuadEaseInOut);
        moves.push_back(move);
    }
    return Tasks::All(std::move(moves));
}

PrizeSpawner::FutureRef<> PrizeSpawner::OffscreenTokens() {
    std::vector<FutureRef<>> moves;
    std::uniform_real_distribution<float> unit(0, 1);
    std::bernoulli_distribution coin(0.5);
    for (Engine::Graphic* token : TokensInPlay()) {
        const float dx = lowerLeftCorner.x + (upperRightCorner.x - lowerLeftCorner.x) * unit(random);
        const float dy = lowerLeftCorner.y + (upperRightCorner.y - lowerLeftCorner.y) * unit(random);
        // Each token tosses its own coin, so one tie can scatter tokens to both sides. A token
        // whose chosen side is unset gets no move and stays where it is.
        Engine::Transform* side = coin(random) ? tieRightSpawn.Get() : tieLeftSpawn.Get();
        if (!side) continue;
        const Engine::Vector3 at = side->Position();
        auto move = Tasks::MoveTo(token->GetTransform(), {at.x + dx, at.y + dy, at.z}, timeToMoveOffScreen);
        move->SetEase(EaseType::QuadEaseInOut);
        moves.push_back(move);
    }
    return Tasks::All(std::move(moves));
}

// Each token moves and shrinks over the same time, vanishing as it arrives. It stays active and in
// play at zero scale until ResetTokens.
PrizeSpawner::FutureRef<> PrizeSpawner::MoveTokensToHud(Engine::Vector3 hudPosition) {
    std::vector<FutureRef<>> tweens;
    for (Engine::Graphic* token : TokensInPlay()) {
        auto move = Tasks::MoveTo(token->GetTransform(), hudPosition, timeToMoveToHud);
        move->SetEase(EaseType::QuadEaseInOut);
        tweens.push_back(move);
        tweens.push_back(Tasks::Scale(token->GetTransform(), {0, 0, 0}, timeToMoveToHud));
    }
    return Tasks::All(std::move(tweens));
}

std::function<void()> PrizeSpawner::ToggleToken(Engine::Ref<Engine::Graphic> token, bool isOn) {
    // The reference is tested when the returned function runs, not when it is made, since the
    // token may be gone by then.
    return [token, isOn] {
        if (token) token->GetGameObject().SetActive(isOn);
    };
}

// Skips tokens whose objects are gone, so a position in the result can be lower than the token's
// slot in the list.
std::vector<Engine::Graphic*> PrizeSpawner::TokensInPlay() const {
    std::vector<Engine::Graphic*> out;
    for (int i = 0; i <= usedPartTopIndex; ++i)
        if (auto* t = usedParticles[static_cast<std::size_t>(i)].Get()) out.push_back(t);
    return out;
}

}  // namespace Quorvel::Games::MagnetGame
