#pragma once
// FlourishCreator: a one-shot effect (a burst of rays, a glow) that a game
// plays on a piece at a reveal. Flourish() fires the configured trigger on
// the effect's animator and completes when that animation has ended;
// Reconnect resets the animator without playing anything. When the effect
// is destroyed while a flourish plays, that flourish completes at once, so a
// reveal that waits on it goes on instead of waiting for an animation that
// can no longer end.

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/Components/SimpleAnimController.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Games::Common {

class FlourishCreator : public Engine::Component {
public:
    template <typename T = Quorvel::Common::Sequencing::Future>
    using FutureRef = Quorvel::Common::Sequencing::FutureRef<T>;

    Engine::Ref<Quorvel::Common::Components::SimpleAnimController> myAnimController;
    Quorvel::Common::AnimationTriggers flourish = Quorvel::Common::AnimationTriggers::AnimateIn;

    FutureRef<> Flourish();
    void Reconnect() {
        if (myAnimController) myAnimController->Reconnect();
    }
    void SetEnabled(bool enabled) { GetGameObject().SetActive(enabled); }

protected:
    bool WantsUpdate() const override { return false; }
    void OnDestroy() override;

private:
    std::vector<FutureRef<>> playing;
};

}  // namespace Quorvel::Games::Common
