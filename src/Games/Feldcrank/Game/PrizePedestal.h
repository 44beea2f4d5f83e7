#pragma once
// PrizePedestal: the stand under the magnet game's prize stack. It starts
// transparent, fades in when the instructions go, snaps to full size and
// colour on a reconnect, and shrinks away at the end of the match.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::MagnetGame {

class PrizePedestal : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    float animOnTime = 0.3f;
    float animOffTime = 0.3f;
    Engine::Ref<Engine::Graphic> myImage;
    Engine::Vector3 originalScale{1, 1, 1};
    Engine::Color originalColor;
    Engine::Color zeroAlphaColor;

    void Init();
    void SetEnabled(bool isEnabled) { GetGameObject().SetActive(isEnabled); }
    void Reconnect();
    FutureRef<> AnimateOn();
    FutureRef<> AnimateOff();

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Games::MagnetGame
