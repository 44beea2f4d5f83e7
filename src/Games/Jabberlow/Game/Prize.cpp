/*
 * Runs a stack of prize tokens from setup to payout. Init makes the tokens, SetTargetData lays out
 * a pile for a round, DropPrize or MovePrizeToRoundPosition brings it down, and the fan-out and
 * the final moves send the tokens on their way. Tokens are recycled between two arrays, each with
 * a top index that is -1 when empty. currentTopPosition links the steps: it follows place 0, and
 * both the label and the fan-out rely on it. ResetState returns the stack to its idle state.
 */
#include "src/Games/Jabberlow/Game/Prize.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/render/Sprite.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryArt.h"
#include "src/Games/Jabberlow/Game/WorldUnits.h"
#include "src/Games/Scene/GameUtils.h"
#include "src/Shared/Sequencing/ChainMethodTask.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/SoundManager.h"
#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Games::ShootingGallery {

using Quorvel::Common::Sequencing::Tasks;
using Quorvel::Common::Utils::EaseType;

namespace {
// The fixed seed makes the sequence of sides repeat from run to run. The generator is shared by
// all prizes, so the order in which they draw from it matters.
std::minstd_rand& TieRandom() {
    static std::minstd_rand random(20261227u);
    return random;
}
}  // namespace

void Prize::Init(Engine::Vector3 startPosition) {
    defaultPosition = startPosition;
    // A negative setting counts as no tokens.
    const int count = std::max(0, sharedData->MaxPrizeTextures);
    openParticles.assign(static_cast<std::size_t>(count), nullptr);
    usedParticles.assign(static_cast<std::size_t>(count), nullptr);
    Engine::GameObject* parent = prizeTextureParent ? &prizeTextureParent->GetGameObject() : &GetGameObject();
    for (int i = 0; i < count; ++i) {
        auto* token = Engine::Templates::Instantiate(sharedData->PrizeParticleTemplate, parent);
        // A missing template stops setup with an exception, rather than leaving null places in the
        // pile.
        if (!token)
            throw Quorvel::Common::QuorvelException("Token template " + sharedData->PrizeParticleTemplate +
                                                    " not found.");
        token->GetTransform().SetAsLastSibling();
        token->GetTransform().SetLocalScale(sharedData->OriginalParticleScale);
        token->GetTransform().SetPosition(StackPosition());
        token->SetActive(false);
        openParticles[static_cast<std::size_t>(i)] = token;
    }
    // The free stack starts full and the pile empty: with 5 tokens the indices are 4 and -1.
    openPartTopIndex = count - 1;
    usedPartTopIndex = -1;
    if (fanOutRect) {
        Engine::Vector3 c[4];  // bottom-left, top-left, top-right, bottom-right
        fanOutRect->GetWorldCorners(c);
        // The width is taken between the two top corners and the height along the left edge.
        // Without a rectangle the area stays at its earlier value, which is zero by default.
        spawnAreaDimensions = {std::abs(c[1].x - c[2].x), std::abs(c[1].y - c[0].y), 0};
    }
    if (myClaw) myClaw->Init();
    ResetState();
}

void Prize::ResetState() {
    targetPosition = defaultPosition;
    Col = -1;
    // Has to come before the two indices are set below, because ResetTokens uses their old values
    // to find the tokens in the pile and the free slots to put them in.
    ResetTokens();
    GetGameObject().GetTransform().SetPosition(defaultPosition);
    myData = PrizeData{};
    usedPartTopIndex = -1;
    openPartTopIndex = static_cast<int>(openParticles.size()) - 1;
    SetEnabled(false);
}

void Prize::ResetTokens() {
    // Hands the pile's tokens back to the free stack. With 5 tokens and 3 in use, the indices are
    // 1 free and 2 used; three returns bring the free index back to 4. Scale is restored too,
    // since MoveTokensToHud changes it.
    for (int i = usedPartTopIndex; i >= 0; --i) {
        auto& slot = usedParticles[static_cast<std::size_t>(i)];
        if (auto* token = slot.Get()) {
            token->GetTransform().SetLocalScale(sharedData->OriginalParticleScale);
            token->GetTransform().SetPosition(StackPosition());
            token->SetActive(false);
            openParticles[static_cast<std::size_t>(++openPartTopIndex)] = token;
        }
        slot = nullptr;
    }
    usedPartTopIndex = -1;
    if (prizeText) prizeText->GetGameObject().GetTransform().SetPosition(StackPosition());
}

// Switches the label and the claw only. Tokens are switched on as they enter the pile and off in
// ResetTokens.
void Prize::SetEnabled(bool isEnabled) {
    if (prizeText) prizeText->GetGameObject().SetActive(isEnabled);
    if (myClaw) myClaw->SetEnabled(isEnabled);
}

void Prize::UseNumberParticles(const std::string& texture, std::int64_t number, Engine::Color textColor,
                               const std::string& textValue) {
    // A value above the pile's tokens shows a full pile; the label keeps the true number.
    const int shown = static_cast<int>(std::clamp<std::int64_t>(number, 0, sharedData->MaxPrizeTextures));
    auto sprite = texture.empty() ? nullptr : ShootingGalleryArt::Sprite(texture);
    const auto stack = StackPosition();
    const float top = prizeTextureParent ? prizeTextureParent->Position().y : stack.y;
    // A token already at a place is reused, and the free stack is asked only for empty places.
    // Going from 1 token to 4 thus keeps the first and takes three more. Places beyond the shown
    // count are left alone, so a pile shrinks only through ResetTokens.
    for (int i = 0; i < shown; ++i) {
        Engine::GameObject* token = usedParticles[static_cast<std::size_t>(i)].Get();
        if (!token) {
            if (openPartTopIndex < 0) break;
            token = openParticles[static_cast<std::size_t>(openPartTopIndex)].Get();
            openParticles[static_cast<std::size_t>(openPartTopIndex--)] = nullptr;
            if (!token) break;
            token->SetActive(true);
            usedParticles[static_cast<std::size_t>(i)] = token;
            usedPartTopIndex = std::max(usedPartTopIndex, i);
        }
        const float gap =
            sharedData->YSpaceBewteenPrizes * ScreenPerWorldUnit(GetGameObject().GetTransform());
        // Places are spaced from the anchor by a gap converted to screen units, whose sign sets
        // the direction. With the anchor at 500 and a gap of -10, place 3 lies at 470.
        const Engine::Vector3 at{stack.x, top + gap * static_cast<float>(i), stack.z};
        token->GetTransform().SetPosition(at);
        if (i == 0) currentTopPosition = at;
        // With an empty texture name or no sprite found, the token keeps its present picture.
        if (auto* image = token->GetComponent<Engine::Image>(); image && sprite) image->SetSprite(sprite);
    }
    if (prizeText) {
        prizeText->GetGameObject().GetTransform().SetPosition(currentTopPosition);
        prizeText->SetColor(textColor);
        prizeText->SetText(textValue);
    }
}

void Prize::SetTargetData(float targetX, float targetY, int targetCol, float startX, bool isMystery,
                          std::int64_t value, int roundNumber) {
    Col = targetCol;
    targetPosition = {targetX, targetY, 0};
    // Set before the tokens are laid out, because UseNumberParticles reads the stack's position.
    // Only x differs from the target, so the later slide is horizontal.
    GetGameObject().GetTransform().SetPosition({startX, targetY, 0});
    myData = PrizeData{value, isMystery, roundNumber};
    // A mystery stack shows one token and a question mark, while myData already holds the true
    // value for RevealMysteryValue.
    if (isMystery)
        UseNumberParticles(sharedData->MysterySprite, 1, sharedData->MysteryValueTextColor, "?");
    else
        UseNumberParticles(sharedData->BaseSprite, value, sharedData->DefaultTextColor,
                           std::to_string(value));
    if (myClaw) myClaw->GetGameObject().GetTransform().SetPosition(StackPosition());
    SetEnabled(true);
}

// Lays out the value stored by SetTargetData, which must have been called before; the mystery
// token stays as place 0.
void Prize::RevealMysteryValue() {
    UseNumberParticles(sharedData->BaseSprite, myData.Value, sharedData->DefaultTextColor,
                       std::to_string(myData.Value));
}

Prize::FutureRef<> Prize::MoveTargetOverTask(float timeToMove) {
    auto move = Tasks::MoveTo(GetGameObject().GetTransform(), targetPosition, timeToMove);
    move->SetEase(EaseType::QuadEaseOut);
    return move;
}

// Moves a token to the drop point while keeping its height offset from the anchor. With the anchor
// at 500, a token at 470 and a drop height of 100, the result is 70; a token level with the anchor
// lands exactly at 100. The token's own z is kept.
Engine::Vector3 Prize::DropTarget(const Engine::GameObject& token, Engine::Vector3 dropPosition) const {
    const float anchor = prizeTextureParent ? prizeTextureParent->Position().y : StackPosition().y;
    const auto p = token.GetTransform().Position();
    return {dropPosition.x, dropPosition.y - anchor + p.y, p.z};
}

// Opens the claw, lets the tokens fall together with the label, then sends the claw away. Landing
// points are worked out from the tokens' positions at the time of the call, so the pile must
// already be at rest in its column.
Prize::FutureRef<> Prize::DropPrize(Engine::Vector3 dropPosition) {
    Tasks::FlushCache();
    auto sequence = Tasks::Sequence();
    if (myClaw) sequence->Append(myClaw->OpenClaw());
    std::vector<FutureRef<>> falls;
    const int highest = usedPartTopIndex;
    for (int j = highest; j >= 0; --j) {
        Engine::Ref<Engine::GameObject> token = usedParticles[static_cast<std::size_t>(j)];
        if (!token) continue;
        const auto to = DropTarget(*token, dropPosition);
        // Updated at once, before the token has landed, so that the label's fall below can read
        // the final place.
        if (j == 0) currentTopPosition = to;
        // The highest place number falls first. With 5 tokens and a delay of 0.1, place 4 starts
        // at once and place 0 after 0.4 seconds.
        const float delay = sharedData->DelayBetweenTokenDrop * static_cast<float>(highest - j);
        const float time = sharedData->TimeToDropTokens;
        auto sound = sharedData->CoinDroppedSFX;
        falls.push_back(Tasks::Chain({[delay]() -> FutureRef<> { return Tasks::Wait(delay); },
                                      [token, to, time, sound]() -> FutureRef<> {
                                          if (!token) return Tasks::EmptyTween();
                                          auto fall = Tasks::MoveTo(token->GetTransform(), to, time);
                                          fall->SetEase(EaseType::BounceEaseOut);
                                          // Runs once for each token that lands, provided a sound
                                          // manager exists.
                                          fall->Then([sound] {
                                              if (auto s = Quorvel::Common::SoundManager::Instance)
                                                  s->PlaySingle(sound);
                                          });
                                          return fall;
                                      }}));
    }
    if (prizeText) {
        Engine::Ref<Engine::Text> label = prizeText;
        Engine::Ref<Prize> self(this);
        // The same delay as place 0 has, so the label falls along with the top token. An empty
        // pile has highest at -1, and the max keeps its wait from going negative.
        const float delay = sharedData->DelayBetweenTokenDrop * static_cast<float>(std::max(0, highest));
        const float time = sharedData->TimeToDropTokens;
        falls.push_back(Tasks::Chain({[delay]() -> FutureRef<> { return Tasks::Wait(delay); },
                                      [label, self, time]() -> FutureRef<> {
                                          if (!label || !self) return Tasks::EmptyTween();
                                          auto fall = Tasks::MoveTo(label->GetGameObject().GetTransform(),
                                                                    self->currentTopPosition, time);
                                          fall->SetEase(EaseType::BounceEaseOut);
                                          return fall;
                                      }}));
    }
    // Groups the falls into one step, so the claw's exit appended below waits for the last of
    // them.
    sequence->Append(Tasks::All(std::move(falls)));
    if (myClaw) {
        // The claw's exit point is fixed now, from where it hangs at the time of the call.
        const auto up =
            myClaw->GetGameObject().GetTransform().Position() +
            Engine::Vector3{
                0, sharedData->YOffscreenClawDistance * ScreenPerWorldUnit(GetGameObject().GetTransform()),
                0};
        Engine::Ref<ShootingGallery::Claw> claw = myClaw;
        const float time = sharedData->MoveClawOffscreenTime;
        sequence->Append(Tasks::Chain({[]() -> FutureRef<> { return Tasks::EmptyTween(); },
                                       [claw, up, time]() -> FutureRef<> {
                                           return claw ? claw->MoveClawOffscreen(up, time)
                                                       : Tasks::EmptyTween();
                                       }}));
    }
    return sequence;
}

// Gives the end state of DropPrize without animation, using the same landing points. Both the
// tokens and the claw are shifted relative to where they are, so call it once for a laid-out pile;
// a second call would shift them again.
void Prize::MovePrizeToRoundPosition(Engine::Vector3 dropPosition) {
    for (int j = usedPartTopIndex; j >= 0; --j) {
        auto* token = usedParticles[static_cast<std::size_t>(j)].Get();
        if (!token) continue;
        const auto to = DropTarget(*token, dropPosition);
        if (j == 0) currentTopPosition = to;
        token->GetTransform().SetPosition(to);
    }
    if (myClaw)
        myClaw->PlaceClawOffscreen(
            myClaw->GetGameObject().GetTransform().Position() +
            Engine::Vector3{
                0, sharedData->YOffscreenClawDistance * ScreenPerWorldUnit(GetGameObject().GetTransform()),
                0});
    if (prizeText) prizeText->GetGameObject().GetTransform().SetPosition(currentTopPosition);
}

// Skips places whose token is gone, so an index in the result need not equal the place number.
std::vector<Engine::GameObject*> Prize::PileTokens() const {
    std::vector<Engine::GameObject*> out;
    for (int i = 0; i <= usedPartTopIndex; ++i)
        if (auto* t = usedParticles[static_cast<std::size_t>(i)].Get()) out.push_back(t);
    return out;
}

// Spreads the tokens around currentTopPosition, so the pile should have been dropped first.
Prize::FutureRef<> Prize::FanOutTokens() {
    const auto tokens = PileTokens();
    const auto points = Quorvel::Games::Common::GameUtils::ConstructSpawnPositions(
        static_cast<int>(tokens.size()), currentTopPosition, spawnAreaDimensions);
    std::vector<FutureRef<>> moves;
    // Bounded by both lists, so a token without a matching point stays where it is.
    for (std::size_t j = 0; j < tokens.size() && j < points.size(); ++j) {
        auto move = Tasks::MoveTo(tokens[j]->GetTransform(), points[j], sharedData->TimeToSpread);
        move->SetEase(EaseType::QuadEaseInOut);
        moves.push_back(move);
    }
    auto group = Tasks::All(std::move(moves));
    Engine::Ref<Engine::Text> label = prizeText;
    // The label disappears when the spread starts, not when it is built. SetEnabled(true) shows it
    // again for the next round.
    group->OnStarted([label] {
        if (label) label->GetGameObject().SetActive(false);
    });
    return group;
}

// Each token gets two tweens of equal length, so it reaches its final scale just as it arrives at
// the HUD.
Prize::FutureRef<> Prize::MoveTokensToHud(Engine::Vector3 hudPosition) {
    std::vector<FutureRef<>> tweens;
    for (auto* token : PileTokens()) {
        auto move = Tasks::MoveTo(token->GetTransform(), hudPosition, sharedData->TimeToMoveToHud);
        move->SetEase(EaseType::QuadEaseInOut);
        tweens.push_back(move);
        tweens.push_back(
            Tasks::Scale(token->GetTransform(), sharedData->TweenParticleScale, sharedData->TimeToMoveToHud));
    }
    return Tasks::All(std::move(tweens));
}

// Each token draws its own side, 1 for right and 0 for left, so one pile can split both ways.
Prize::FutureRef<> Prize::MoveTokensOffScreen(Engine::Vector3 leftPosition, Engine::Vector3 rightPosition) {
    std::vector<FutureRef<>> tweens;
    std::uniform_int_distribution<int> side(0, 1);
    for (auto* token : PileTokens())
        tweens.push_back(Tasks::MoveTo(token->GetTransform(),
                                       side(TieRandom()) == 1 ? rightPosition : leftPosition,
                                       sharedData->TimeToMoveToHud));
    return Tasks::All(std::move(tweens));
}

}  // namespace Quorvel::Games::ShootingGallery
