#pragma once
// PrizeText: the number above the magnet game's prize stack. Hidden until a
// prize lands; it fades in with the prize and fades out at the reveal.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::MagnetGame {

class PrizeText : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Ref<Engine::Text> textElement;
    float alphaOnTime = 0.2f;
    Engine::Color noAlpha;
    Engine::Color originalColor;

    void Init();
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    void Reconnect(long long value, Engine::Vector3 prizeTextPosition);
    FutureRef<> AddPrizeText(long long value, Engine::Vector3 prizeTextPosition);
    FutureRef<> RemovePrizeText();
    std::string Shown() const { return textElement ? textElement->GetText() : std::string(); }

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::MagnetGame
