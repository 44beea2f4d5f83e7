#pragma once
// Prize: one stack of the prize board, a small pile of token images with a
// value label, held by a claw. Its tokens are made once at Init and move
// between a free stack and the pile's places (place 0 is the top). A pile
// shows at most MaxPrizeTextures tokens; the label always shows the stack's
// true value.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/Games/Jabberlow/Game/Claw.h"
#include "src/Games/Jabberlow/Game/ShootingGalleryPrizeSO.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::ShootingGallery {

struct PrizeData {
    std::int64_t Value = 0;
    bool IsMystery = false;
    int RoundNumber = -1;
};

class Prize : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Vector3 targetPosition{};
    Engine::Vector3 defaultPosition{};
    Engine::Vector3 currentTopPosition{};
    PrizeData myData{};
    int Col = -1;
    Engine::Ref<Engine::RectTransform> fanOutRect;
    Engine::Ref<Engine::Text> prizeText;
    Engine::Ref<ShootingGallery::Claw> myClaw;
    Engine::Ref<Engine::Transform> prizeTextureParent;
    std::shared_ptr<const ShootingGalleryPrizeSO> sharedData =
        std::make_shared<const ShootingGalleryPrizeSO>();
    std::vector<Engine::Ref<Engine::GameObject>> openParticles;
    int openPartTopIndex = -1;
    std::vector<Engine::Ref<Engine::GameObject>> usedParticles;
    int usedPartTopIndex = -1;
    Engine::Vector3 spawnAreaDimensions{};

    void Init(Engine::Vector3 startPosition);
    void ResetState();
    void ResetTokens();
    void SetEnabled(bool isEnabled);
    void Reconnect() {
        if (myClaw) myClaw->Reconnect();
    }
    void UseNumberParticles(const std::string& texture, std::int64_t number, Engine::Color textColor,
                            const std::string& textValue);
    void SetTargetData(float targetX, float targetY, int targetCol, float startX, bool isMystery,
                       std::int64_t value, int roundNumber);
    void RevealMysteryValue();
    PrizeData GetPrizeData() const { return myData; }
    FutureRef<> MoveTargetOverTask(float timeToMove);
    FutureRef<> DropPrize(Engine::Vector3 dropPosition);
    void MovePrizeToRoundPosition(Engine::Vector3 dropPosition);
    FutureRef<> FanOutTokens();
    FutureRef<> MoveTokensToHud(Engine::Vector3 hudPosition);
    FutureRef<> MoveTokensOffScreen(Engine::Vector3 leftPosition, Engine::Vector3 rightPosition);

    // The tokens in the pile, from place 0 (the top) down.
    std::vector<Engine::GameObject*> PileTokens() const;
    std::string LabelText() const { return prizeText ? std::string(prizeText->GetText()) : std::string(); }

protected:
    bool WantsUpdate() const override { return false; }

private:
    Engine::Vector3 StackPosition() const { return GetGameObject().GetTransform().Position(); }
    Engine::Vector3 DropTarget(const Engine::GameObject& token, Engine::Vector3 dropPosition) const;
};

}  // namespace Quorvel::Games::ShootingGallery
