#pragma once
// SimpleAnimationTask: sets one animator parameter (or fires a trigger) at its
// begin pass, on the LateUpdate segment, and completes at the first pass at
// which layer 0 is in a different state from the one it was in just after
// the change and that state has played at least one whole cycle. It has no
// start callbacks. A change that never leads to another state runs until it
// is cancelled (with the one time-limit warning).

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "src/Shared/Sequencing/Future.h"

namespace Quorvel::Common::Sequencing {

class SimpleAnimationTask final : public Future {
public:
    SimpleAnimationTask() = default;

    void Init(Engine::Animator& animator, Engine::AnimatorControllerParameterType parameterType,
              int parameterHash, bool boolValue = false, int intValue = 0, float floatValue = 0);

    void Begin() override;
    void MoveNext() override;
    void Cleanup() override;
    std::string_view TypeName() const override { return "SimpleAnimationTask"; }

private:
    Engine::Animator& Animator() const;

    Engine::Ref<Engine::Animator> animator;
    Engine::AnimatorControllerParameterType parameterType = Engine::AnimatorControllerParameterType::Trigger;
    int parameterHash = 0;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0;
    int startingStateHash = 0;
};

}  // namespace Quorvel::Common::Sequencing
