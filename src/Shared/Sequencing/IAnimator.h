#pragma once
// IAnimator: what the task engine and the animation bridge components need of
// an animation state machine component: its float, integer, bool and trigger
// parameters by name hash, the list of its parameters, and layer 0's current
// state (short-name hash and normalised time). The engine's animation layer
// implements it; tests use a fake.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace Quorvel::Common::Sequencing {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
};

struct AnimatorStateInfo {
    int shortNameHash = 0;
    float normalizedTime = 0;  // whole cycles played, with the fraction of the current one
};

class IAnimator : public Engine::Component {
public:
    // The hash under which a parameter or state name is known (32-bit FNV-1a
    // of its UTF-8 bytes); the animation layer hashes names the same way.
    static int StringToHash(std::string_view name);

    virtual void SetFloat(int nameHash, float value) = 0;
    virtual void SetInteger(int nameHash, int value) = 0;
    virtual void SetBool(int nameHash, bool value) = 0;
    virtual void SetTrigger(int nameHash) = 0;
    virtual void ResetTrigger(int nameHash) = 0;
    virtual std::vector<AnimatorControllerParameter> Parameters() const = 0;
    virtual AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const = 0;

protected:
    bool WantsUpdate() const override { return false; }
};

}  // namespace Quorvel::Common::Sequencing
