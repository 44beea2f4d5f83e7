/*
 * Hashes the names once, during static initialisation, so that callers pass plain integers; a
 * static initialiser in another source file may run earlier and still read zero here.
 */
#include "src/Shared/Components/Colours/AnimationInts.h"

#include "engine/anim/Animator.h"

namespace Quorvel::Common {

const int AnimationInts::ACTIVATE = Engine::Animator::StringToHash("Activate");
const int AnimationInts::DEACTIVATE = Engine::Animator::StringToHash("Deactivate");
const int AnimationInts::RESOLVE = Engine::Animator::StringToHash("Resolve");
const int AnimationInts::CHOICE_LOCKED = Engine::Animator::StringToHash("ChoiceLocked");
const int AnimationInts::ANIMATE_IN = Engine::Animator::StringToHash("AnimateIn");
const int AnimationInts::ANIMATE_OUT = Engine::Animator::StringToHash("AnimateOut");

}  // namespace Quorvel::Common
