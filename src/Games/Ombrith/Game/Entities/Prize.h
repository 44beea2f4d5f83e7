#pragma once
// Prize: one lane's coin pile, a stack of pooled token images (one image per
// coin, at most MaxPrizeTextures) standing on the lane's crystal marker,
// with a number label above the top token. The tokens are made at Init and
// move between two stacks, open and used; slot i of the used stack is the
// i-th token of the pile from the bottom, so a pile that keeps tokens from
// earlier rounds only fills its empty positions.
//
// The pile always shows its lane's value: a smaller value sends the surplus
// tokens back to the open stack, 0 empties the pile and hides the label, and
// a value above MaxPrizeTextures shows that many tokens with the true number
// on the label.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "src/Games/Ombrith/Game/Entities/OmbrithPrizeSO.h"
#include "src/Shared/Sequencing/EaseType.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Ombrith {

class Bat;

class Prize : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;
    using EaseType = Quorvel::Common::Utils::EaseType;

    // The scope of a straight drop's tween.
    struct TweenProps {
        Engine::Ref<Engine::Graphic> Target;
        Engine::Vector3 StartPosition;
        Engine::Vector3 EndPosition;
    };

    Engine::Vector3 initDropPosition;
    Engine::Ref<Engine::Transform> stackPosition;
    Engine::Vector3 currentTopPosition;
    std::int64_t myData = 0;
    int Col = 0;
    Engine::Ref<Engine::Text> prizeText;
    // From currentTopPosition to the label's place, in the pile's units.
    Engine::Vector3 labelOffset{0, 0, 0};
    std::shared_ptr<const OmbrithPrizeSO> sharedData = std::make_shared<const OmbrithPrizeSO>();
    EaseType basicDropEase = EaseType::QuadEaseIn;
    EaseType beginningHopDropEase = EaseType::QuadEaseIn;
    EaseType beginningHopFunction = EaseType::QuadEaseOut;
    EaseType endingHopFunction = EaseType::QuadEaseIn;
    std::vector<Engine::Ref<Engine::Graphic>> openParticles;
    int openPartTopIndex = -1;
    std::vector<Engine::Ref<Engine::Graphic>> usedParticles;
    int usedPartTopIndex = -1;
    Engine::Color noAlpha, noAlphaText, originalTokenColor, originalTextColor;
    // 0 or 1, one draw per token scattered off the screen.
    std::function<int()> coinFlip;

    void Init(Engine::Vector3 initDrop, Engine::Transform& stack, int column);
    void ResetState();
    void Reconnect(std::int64_t stackSize);
    void CreateStackOfSize(std::int64_t totalStackSize);
    FutureRef<> DropPrizesIntoStack(std::int64_t totalStackSize);
    void ResetTokens();
    FutureRef<> FanOutTokens(Engine::Vector3 centerPosition);
    FutureRef<> RemoveStackText();
    FutureRef<> DropLaneToPosition(Engine::Vector3 finalPosition, bool landsInCart);
    FutureRef<> DropLaneWithDeflection(Bat& batToDeflect, Engine::Vector3 finalPosition, bool landsInCart);
    FutureRef<> CreateSingleHopAndDrop(Engine::Vector3 startPosition, Engine::Vector3 endPosition,
                                       Engine::Transform& particleTransform, float dropTime, float hopTime);
    void UpdateStackDropCurve(TweenProps& props, float progress) const;
    FutureRef<> MoveTokensToHud(Engine::Vector3 hudPosition);
    FutureRef<> MoveTokensOffScreen(Engine::Vector3 leftPosition, Engine::Vector3 rightPosition);
    void SetEnabled(bool isEnabled);
    std::int64_t GetPrizeData() const { return myData; }
    Engine::Vector3 GetStackPosition() const;
    // Tokens in the pile now.
    int UsedCount() const { return usedPartTopIndex + 1; }
    Engine::Graphic* UsedToken(int i) const { return usedParticles[static_cast<std::size_t>(i)].Get(); }

protected:
    bool WantsUpdate() const override { return false; }

private:
    int Capacity() const { return static_cast<int>(openParticles.size()); }
    // Pops an open token into used slot i (the next one) and shows it.
    Engine::Graphic* TakeToken(int i);
    // Sends used tokens above `keep` back to the open stack.
    void ReturnTokensAbove(int keep);
    void ReturnToken(Engine::Graphic& token);
    Engine::Vector3 RestingPlace(int i) const;
    void PlaceLabel(std::int64_t value);
    void CatchSound(bool landsInCart) const;
};

}  // namespace Quorvel::Games::Ombrith
