/*
 * Shows a lane's coins as a stack of pooled images with a number above it, and builds the
 * animations that fill, spread, drop and carry off that stack. Init creates the pool and must run
 * first; after that, coins move between an open and a used list, each with an index to its last
 * filled slot. The used list runs from the bottom coin up, and a coin's place in it sets its
 * height and its delay. Movements leave coins in the used list, so a reset or a smaller stack is
 * what returns them to the pool.
 */
#include "src/Games/Ombrith/Game/Entities/Prize.h"

#include <cmath>
#include <random>

#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "src/Games/Ombrith/Game/Entities/Bat.h"
#include "src/Games/Scene/GameUtils.h"
#include "src/Shared/Sequencing/AllTask.h"
#include "src/Shared/Sequencing/Easing.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"

namespace Quorvel::Games::Ombrith {

using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::Easing;

namespace {

void Play(const std::optional<std::string>& clip) {
    if (auto sound = Quorvel::Common::SoundManager::Instance) sound->PlaySingle(clip);
}

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

void Prize::Init(Engine::Vector3 initDrop, Engine::Transform& stack, int column) {
    initDropPosition = initDrop;
    stackPosition = &stack;
    Col = column;
    GetGameObject().GetTransform().SetPosition(stack.Position());
    // A negative setting counts as an empty pool.
    const int capacity = std::max(0, sharedData->MaxPrizeTextures);
    // Coins of an earlier Init may be in either list, so both are emptied before the lists are
    // sized again.
    for (auto& t : openParticles)
        if (t) Engine::GameObject::Destroy(&t->GetGameObject());
    for (auto& t : usedParticles)
        if (t) Engine::GameObject::Destroy(&t->GetGameObject());
    // Both lists have room for the whole pool, so coins can pass from one to the other without a
    // resize.
    openParticles.assign(static_cast<std::size_t>(capacity), {});
    usedParticles.assign(static_cast<std::size_t>(capacity), {});
    for (int i = 0; i < capacity; ++i) {
        auto* go = Engine::Templates::Instantiate(sharedData->PrizeParticleTemplate, &GetGameObject());
        auto* token = go ? go->GetComponent<Engine::Graphic>() : nullptr;
        if (!token)
            throw std::runtime_error("The coin template \"" + sharedData->PrizeParticleTemplate +
                                     "\" has no image.");
        go->GetTransform().SetAsLastSibling();
        go->GetTransform().SetLocalScale(sharedData->OriginalParticleScale);
        go->GetTransform().SetLocalPosition({0, 0, 0});
        go->SetActive(false);
        openParticles[static_cast<std::size_t>(i)] = token;
    }
    // The indices name the last filled slot, with -1 for empty: a pool of 5 starts with 4 open and
    // -1 used.
    openPartTopIndex = capacity - 1;
    usedPartTopIndex = -1;
    if (capacity > 0) {
        // The first coin's colour is the normal one for the pool; its transparent twin is where
        // fades begin.
        originalTokenColor = openParticles.front()->GetColor();
        noAlpha = originalTokenColor.WithAlpha(0);
    }
    if (prizeText) {
        originalTextColor = prizeText->GetColor();
        noAlphaText = originalTextColor.WithAlpha(0);
    }
    // A source set before Init is kept. The default engine is held by a shared pointer, so copies
    // of the function draw from one sequence, and the low bit gives 0 or 1.
    if (!coinFlip) {
        auto engine = std::make_shared<std::minstd_rand>(std::random_device{}());
        coinFlip = [engine] { return static_cast<int>((*engine)() & 1u); };
    }
    ResetTokens();
    SetEnabled(false);
}

void Prize::ResetState() {
    ResetTokens();
    SetEnabled(false);
}

// Undoes what the animations change, namely scale, position and colour, so the next user gets a
// coin in its starting state. The caller has to clear the coin's used slot and lower that index,
// as ReturnTokensAbove does.
void Prize::ReturnToken(Engine::Graphic& token) {
    auto& t = token.GetGameObject().GetTransform();
    t.SetLocalScale(sharedData->OriginalParticleScale);
    t.SetLocalPosition({0, 0, 0});
    token.SetColor(originalTokenColor);
    token.GetGameObject().SetActive(false);
    openParticles[static_cast<std::size_t>(++openPartTopIndex)] = &token;
}

void Prize::ReturnTokensAbove(int keep) {
    // Takes coins from the top down: with five in use and keep 3, indices 4 and 3 go back and 2
    // becomes the top. A coin that no longer exists is skipped, but its slot is still released.
    while (usedPartTopIndex >= keep && usedPartTopIndex >= 0) {
        auto& slot = usedParticles[static_cast<std::size_t>(usedPartTopIndex)];
        if (auto* token = slot.Get()) ReturnToken(*token);
        slot.Reset();
        --usedPartTopIndex;
    }
}

void Prize::ResetTokens() {
    ReturnTokensAbove(0);
    usedPartTopIndex = -1;
    myData = 0;
    openPartTopIndex = Capacity() - 1;
}

// Local to this object, with coin 0 at its origin: a spacing of 0.2 puts coin 3 at 0.6.
Engine::Vector3 Prize::RestingPlace(int i) const {
    return {0, sharedData->LocalYSpaceBetweenPrizes * static_cast<float>(i), 0};
}

// Moves the top open coin to the used list and shows it. Null means the pool is empty or that
// slot's coin is gone, and the callers then stop adding.
Engine::Graphic* Prize::TakeToken(int i) {
    if (openPartTopIndex < 0) return nullptr;
    auto& open = openParticles[static_cast<std::size_t>(openPartTopIndex)];
    Engine::Graphic* token = open.Get();
    open.Reset();
    --openPartTopIndex;
    if (!token) return nullptr;
    usedParticles[static_cast<std::size_t>(++usedPartTopIndex)] = token;
    token->GetGameObject().SetActive(true);
    // Sibling order follows stack order, which draws higher coins over lower ones.
    token->GetGameObject().GetTransform().SetSiblingIndex(i);
    return token;
}

// Reads currentTopPosition, so callers set that first. Going last among the siblings keeps the
// number in front of the coins.
void Prize::PlaceLabel(std::int64_t value) {
    if (!prizeText) return;
    auto& t = prizeText->GetGameObject().GetTransform();
    t.SetLocalPosition(currentTopPosition + labelOffset);
    t.SetAsLastSibling();
    prizeText->GetGameObject().SetActive(true);
    prizeText->SetText(std::to_string(value));
}

void Prize::CreateStackOfSize(std::int64_t totalStackSize) {
    if (totalStackSize <= 0) {
        ResetTokens();
        SetEnabled(false);
        return;
    }
    // The minimum is taken in 64 bits before the cast, so a huge value cannot overflow the int. A
    // stack of 500 with a pool of 20 shows 20 coins, while the label still says 500.
    const int shown = static_cast<int>(std::min<std::int64_t>(totalStackSize, Capacity()));
    ReturnTokensAbove(shown);
    // Adds just the difference: going from 3 to 5 takes coins 3 and 4, and coins already in the
    // stack are left where they are.
    for (int i = UsedCount(); i < shown; ++i) {
        Engine::Graphic* token = TakeToken(i);
        if (!token) break;
        auto& t = token->GetGameObject().GetTransform();
        t.SetLocalPosition(RestingPlace(i));
        t.SetLocalScale(sharedData->OriginalParticleScale);
        token->SetColor(originalTokenColor);
    }
    if (shown > 0) currentTopPosition = RestingPlace(shown - 1);
    PlaceLabel(totalStackSize);
    // An earlier fade may have left the label transparent, so its full colour is put back.
    if (prizeText) prizeText->SetColor(originalTextColor);
    myData = totalStackSize;
}

void Prize::Reconnect(std::int64_t stackSize) {
    // Emptying the stack first makes CreateStackOfSize place every coin anew, including any that
    // an animation had moved.
    ResetTokens();
    SetEnabled(false);
    CreateStackOfSize(stackSize);
}

Prize::FutureRef<> Prize::DropPrizesIntoStack(std::int64_t totalStackSize) {
    if (totalStackSize <= 0) {
        // An empty lane shows no coins and no number.
        ResetTokens();
        SetEnabled(false);
        return Tasks::EmptyTween();
    }
    const int shown = static_cast<int>(std::min<std::int64_t>(totalStackSize, Capacity()));
    ReturnTokensAbove(shown);
    auto sequence = Tasks::Sequence();
    std::vector<FutureRef<>> drops;
    int c = 0;
    const auto& so = *sharedData;
    // Existing coins stay put and just the new ones fall. The counter c numbers the new coins from
    // 1, so the wait before the first does not grow with the height of the stack.
    for (int i = UsedCount(); i < shown; ++i) {
        Engine::Graphic* token = TakeToken(i);
        if (!token) break;
        ++c;
        auto& t = token->GetGameObject().GetTransform();
        t.SetPosition(initDropPosition);
        t.SetLocalScale(so.OriginalParticleScale);
        // Starts invisible at the drop point; the chain below waits, fades the coin in over 0.2
        // seconds and then lets it fall.
        token->SetColor(noAlpha);
        auto fall = Tasks::MoveToLocal(t, RestingPlace(i), so.TimeToDropTokens);
        fall->SetEase(EaseType::BounceEaseOut);
        auto sound = so.CoinDroppedSFX;
        fall->Then([sound] { Play(sound); });
        drops.push_back(Tasks::Chain({Tasks::Wait(so.DelayBetweenTokenDrop * static_cast<float>(c)),
                                      Tasks::ColorTo(*token, originalTokenColor, 0.2f), fall}));
    }
    currentTopPosition = RestingPlace(shown - 1);
    sequence->Append(Tasks::All(drops));
    if (prizeText) {
        auto fade = Tasks::ColorTo(*prizeText, originalTextColor, 0.3f);
        Engine::Ref<Prize> self(this);
        // The label is moved and given its new number when its fade starts, after the coins have
        // landed, so the total does not appear early.
        fade->OnStarted([self, totalStackSize] {
            if (!self || !self->prizeText) return;
            self->PlaceLabel(totalStackSize);
            self->prizeText->SetColor(self->noAlphaText);
        });
        sequence->Append(fade);
    }
    // Set while the sequence is being built, so myData holds the new total before the coins have
    // fallen.
    myData = totalStackSize;
    return sequence;
}

Prize::FutureRef<> Prize::FanOutTokens(Engine::Vector3 centerPosition) {
    const auto& so = *sharedData;
    const auto points = ::Quorvel::Games::Common::GameUtils::ConstructSpawnPositions(
        UsedCount(), centerPosition, {so.SpawnRectExtents.x, so.SpawnRectExtents.y, 0});
    std::vector<FutureRef<>> moves;
    // Stops at the shorter of the two counts, so fewer points than coins leaves the remaining
    // coins in place.
    for (int k = 0; k < UsedCount() && k < static_cast<int>(points.size()); ++k) {
        Engine::Graphic* token = UsedToken(k);
        if (!token) continue;
        auto move = Tasks::MoveTo(token->GetGameObject().GetTransform(), points[static_cast<std::size_t>(k)],
                                  so.TimeToSpread);
        move->SetEase(EaseType::QuadEaseInOut);
        moves.push_back(move);
    }
    return Tasks::All(moves);
}

Prize::FutureRef<> Prize::RemoveStackText() {
    // A label that is missing or already hidden has nothing to fade, and the caller gets an empty
    // tween to chain on.
    if (!prizeText || !prizeText->GetGameObject().ActiveSelf()) return Tasks::EmptyTween();
    auto fade = Tasks::ColorTo(*prizeText, noAlphaText, 0.3f);
    Engine::Ref<Engine::Text> label = prizeText;
    // Hidden after the fade, so a second call takes the early return above.
    fade->Then([label] {
        if (label) label->GetGameObject().SetActive(false);
    });
    return fade;
}

void Prize::UpdateStackDropCurve(TweenProps& props, float progress) const {
    if (!props.Target) return;
    // One eased value drives both x and y, so the coin follows a straight line and the easing
    // alters just its speed along it.
    const float eased = Easing::Get(basicDropEase)(0, 1, progress);
    props.Target->GetGameObject().GetTransform().SetPosition(
        {Lerp(props.StartPosition.x, props.EndPosition.x, eased),
         Lerp(props.StartPosition.y, props.EndPosition.y, eased), 0});
}

void Prize::CatchSound(bool landsInCart) const {
    Play(landsInCart ? sharedData->MineCartCatchSFX : sharedData->NetCatchSFX);
}

Prize::FutureRef<> Prize::DropLaneToPosition(Engine::Vector3 finalPosition, bool landsInCart) {
    auto sequence = Tasks::Sequence();
    const auto& so = *sharedData;
    std::vector<FutureRef<>> group;
    Engine::Ref<Prize> self(this);
    for (int k = UsedCount() - 1; k >= 0; --k) {
        Engine::Graphic* token = UsedToken(k);
        if (!token) continue;
        const Engine::Vector3 start = token->GetGameObject().GetTransform().Position();
        // Coins keep their order at the landing place, each standing one spacing above the one
        // below.
        const Engine::Vector3 target{finalPosition.x,
                                     finalPosition.y + so.YSpaceBewteenPrizes * static_cast<float>(k), 0};
        // TokenDropSpeed acts as seconds per unit, so a larger value is slower: 4 units at 0.1
        // take 0.4 seconds.
        const float duration = std::fabs(start.y - target.y) * so.TokenDropSpeed;
        // The loop runs from the top, but the delay grows with k, so the bottom coin leaves first.
        const float delay = so.DelayBetweenTokenDrop * static_cast<float>(k);
        auto fall =
            Tasks::Tween(TweenProps{token, start, target}, duration, [self](TweenProps& props, float p) {
                if (self) self->UpdateStackDropCurve(props, p);
            });
        group.push_back(Tasks::Chain({Tasks::Wait(delay), fall}));
        // A separate timer beside the fall lets the sound come before the coin stops. With a delay
        // of 0.1, a fall of 0.4 and a share of 0.42, it plays at 0.268 seconds.
        auto catchAt = Tasks::Wait(delay + duration * so.CatchSFXCurvePercent);
        catchAt->Then([self, landsInCart] {
            if (self) self->CatchSound(landsInCart);
        });
        group.push_back(catchAt);
    }
    sequence->Append(Tasks::All(group));
    return sequence;
}

Prize::FutureRef<> Prize::CreateSingleHopAndDrop(Engine::Vector3 startPosition, Engine::Vector3 endPosition,
                                                 Engine::Transform& particleTransform, float dropTime,
                                                 float hopTime) {
    const float half = hopTime * 0.5f;
    const float total = half + dropTime;
    // The part of the tween spent rising. A hop time of 0.2 and a drop of 0.3 give a rise of 0.1
    // in a total of 0.4, so h is 0.25. Zero times are tested here and below to avoid dividing by
    // zero.
    const float h = total > 0 ? half / total : 0;
    const float height = sharedData->HopHeight;
    const auto rise = Easing::Get(beginningHopFunction);
    const auto fall = Easing::Get(endingHopFunction);
    Engine::Ref<Engine::Transform> token = &particleTransform;
    return Tasks::Tween(token, total, [=](Engine::Ref<Engine::Transform>& t, float p) {
        if (!t) return;
        // Sideways travel is even over the whole tween, so the coin already drifts towards its
        // target while rising.
        const float x = Lerp(startPosition.x, endPosition.x, p);
        float y;
        if (p < h) {
            y = Lerp(startPosition.y, startPosition.y + height, rise(0, 1, p / h));
        } else {
            // Rescales the rest of the tween to 0..1: with h 0.25, a total of 0.4 and a drop of
            // 0.3, p 0.25 gives 0 and p 1 gives 1. The fall thus begins at the peak, where the
            // rise ended.
            const float q = dropTime > 0 ? (p - h) * total / dropTime : 1;
            y = Lerp(startPosition.y + height, endPosition.y, fall(0, 1, q));
        }
        t->SetPosition({x, y, 0});
    });
}

Prize::FutureRef<> Prize::DropLaneWithDeflection(Bat& batToDeflect, Engine::Vector3 finalPosition,
                                                 bool landsInCart) {
    auto sequence = Tasks::Sequence();
    const auto& so = *sharedData;
    // Read once when the sequence is built, so every coin aims at the same point even if the bat
    // moves afterwards.
    const Engine::Vector3 top = batToDeflect.GetTopPosition();
    Engine::Ref<Bat> bat = &batToDeflect;
    Engine::Ref<Prize> self(this);
    std::vector<FutureRef<>> group;
    for (int k = UsedCount() - 1; k >= 0; --k) {
        Engine::Graphic* token = UsedToken(k);
        if (!token) continue;
        auto& t = token->GetGameObject().GetTransform();
        const float fallTime = std::fabs(t.Position().y - top.y) * so.TokenDropSpeed;
        auto onto = Tasks::MoveTo(t, top, fallTime);
        onto->SetEase(beginningHopDropEase);
        // The bottom coin has the shortest delay, and tying the hit animation to it plays that
        // once per lane, while the sound plays for every coin.
        const bool bottom = k == 0;
        auto doink = so.DoinkSFX;
        onto->Then([bat, bottom, doink] {
            if (bottom && bat) (void)bat->PlayHitAnim();
            Play(doink);
        });
        const Engine::Vector3 end{finalPosition.x,
                                  finalPosition.y + so.YSpaceBewteenPrizes * static_cast<float>(k), 0};
        // Measured from the peak of the hop, not from the bat, because the fall starts there.
        const float dropTime = so.TokenDropSpeed * std::fabs(top.y + so.HopHeight - end.y);
        auto hop = CreateSingleHopAndDrop(top, end, t, dropTime, so.HopTime);
        // Here the catch sound waits for the landing, unlike in the straight drop, where a timer
        // plays it on the way down.
        hop->Then([self, landsInCart] {
            if (self) self->CatchSound(landsInCart);
        });
        // A coin's steps run one after another, while the coins overlap, each starting one delay
        // after the coin below.
        group.push_back(
            Tasks::Chain({Tasks::Wait(so.DelayBetweenTokenDrop * static_cast<float>(k)), onto, hop}));
    }
    sequence->Append(Tasks::All(group));
    return sequence;
}

Prize::FutureRef<> Prize::MoveTokensToHud(Engine::Vector3 hudPosition) {
    const auto& so = *sharedData;
    std::vector<FutureRef<>> moves;
    for (int k = 0; k < UsedCount(); ++k) {
        Engine::Graphic* token = UsedToken(k);
        if (!token) continue;
        auto& t = token->GetGameObject().GetTransform();
        auto move = Tasks::MoveTo(t, hudPosition, so.TimeToMoveToHud);
        move->SetEase(EaseType::QuadEaseInOut);
        moves.push_back(move);
        // Shrinking or growing takes as long as the move, so the coin reaches its final scale on
        // arrival; ReturnToken later restores the original.
        moves.push_back(Tasks::Scale(t, so.TweenParticleScale, so.TimeToMoveToHud));
    }
    return Tasks::All(moves);
}

Prize::FutureRef<> Prize::MoveTokensOffScreen(Engine::Vector3 leftPosition, Engine::Vector3 rightPosition) {
    const auto& so = *sharedData;
    std::vector<FutureRef<>> moves;
    for (int k = 0; k < UsedCount(); ++k) {
        Engine::Graphic* token = UsedToken(k);
        if (!token) continue;
        // Drawn anew for each coin, so one stack can split to both sides. Without a source the
        // coins go left.
        const bool right = coinFlip && coinFlip() == 1;
        moves.push_back(Tasks::MoveTo(token->GetGameObject().GetTransform(),
                                      right ? rightPosition : leftPosition, so.TimeToMoveToHud));
    }
    return Tasks::All(moves);
}

// Affects just the number; coins are shown by TakeToken and hidden by ReturnToken.
void Prize::SetEnabled(bool isEnabled) {
    if (prizeText) prizeText->GetGameObject().SetActive(isEnabled);
}

Engine::Vector3 Prize::GetStackPosition() const {
    // Before Init has set a stack marker, this object's own position stands in for it.
    return stackPosition ? stackPosition->Position() : GetGameObject().GetTransform().Position();
}

}  // namespace Quorvel::Games::Ombrith
