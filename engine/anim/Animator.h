#pragma once
// Engine::Animator: runs an AnimatorController (one layer, layer 0) on its
// object: the current state's clip keys properties of the object tree, the
// parameters drive transitions, behaviours on states get enter, update and
// exit callbacks, and clip events call named handlers.
//
// When it runs: every enabled animator is evaluated once a frame in the
// Update phase, after all components' Update (and Start) and before the
// Update routines of Timing and the LateUpdate pass. So parameters set in
// Update are seen the same frame, and LateUpdate code and late-update
// routines (the task engine's animation tasks) see the state of this frame.
// Time is the scaled frame time (Time::DeltaTime) times `speed` times the
// state's speed.
//
// One evaluation:
//   1. No current state (first evaluation after enable or SetController):
//      enter the default state at time 0, key its clip at 0, fire its events
//      at time 0, run OnStateEnter; stop here.
//   2. Advance the state's time; fire the events whose time was passed
//      (each once per loop); key the clip at the new time (a looping clip
//      wraps, another holds its end); run OnStateUpdate.
//   3. Check transitions, any-state ones first, then the current state's, in
//      their order; the first whose conditions all hold (and, with an exit
//      time, whose source state reached it) is taken: the triggers its
//      conditions test are consumed (reset), OnStateExit runs on the old
//      state, the new one is entered at time 0 as in 1. At most one
//      transition per evaluation; transitions are instant (no cross-fade).
// Normalised time is time / clip length and keeps growing past 1 (2.5 is
// the middle of the third cycle); states without a clip last 1 second.
//
// Parameters are addressed by name or by StringToHash(name). An unknown
// parameter is a warning and changes nothing. A trigger stays set until a
// transition consumes it or ResetTrigger; setting it twice still fires one
// transition. Disabling the animator (or its object) resets it: parameters
// go back to their defaults and the next enable starts at the default state
// again; no exit callbacks run.
//
// Events: a clip event calls the handler set with SetEventHandler under its
// function name, then raises AnimationEventFired. An event nobody handles
// logs one warning per function name.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace Engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;  // StringToHash(state name)
    int fullPathHash = 0;   // StringToHash("Base Layer." + state name)
    float normalizedTime = 0;
    float length = 0;  // seconds of one cycle
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    // 32-bit FNV-1a of the name's UTF-8 bytes, as a signed value: stable
    // across runs, machines and builds (the task engine hashes the same way).
    static int StringToHash(std::string_view name);

    // Sets (or clears, with null) the controller; throws
    // AnimatorControllerError when it does not validate. The state machine
    // starts again at its default state at the next evaluation.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Loads a controller by asset key; false (with an error logged) when it
    // cannot be loaded.
    bool SetControllerKey(std::string_view key);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    float speed = 1;

    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);
    bool HasParameter(int hash) const;
    // Every parameter back to its default (triggers unset).
    void ResetParameters();
    // The controller's parameters (empty without a controller).
    const std::vector<AnimatorControllerParameter>& Parameters() const;

    // Layer 0 only (a warning for another index). Before the first
    // evaluation, the default state at time 0.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

    // The first behaviour of type T on any state, or null.
    template <typename T>
    T* GetBehaviour() const;

    using EventHandler = std::function<void(const AnimationEvent&)>;
    void SetEventHandler(std::string functionName, EventHandler handler);
    Event<const AnimationEvent&>& AnimationEventFired() { return eventFired_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class AnimatorSystem;
    struct Machine;
    std::vector<StateMachineBehaviour*> AllBehaviours() const;
    void Evaluate(double deltaSeconds);
    void Rebuild();
    void ResetStateMachine();
    int ParameterIndex(int hash, std::string_view nameForWarning) const;
    // The parameter when it exists and has the type (else a warning).
    struct MachineParameter;
    MachineParameter* Param(int hash, std::string_view label, AnimatorControllerParameterType expected) const;
    void Enter(int state);
    void KeyClip(int state, double time);
    void FireEvents(int state, double from, double to, bool includeFrom);
    void Exit(int state);
    bool ConditionsHold(int transition, int state) const;
    AnimatorStateInfo InfoFor(int state, double time) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::unique_ptr<Machine> rt_;
    std::vector<std::unique_ptr<Machine>> retired_;
    int evaluating_ = 0;
    std::map<std::string, EventHandler, std::less<>> handlers_;
    Event<const AnimationEvent&> eventFired_;
    std::vector<std::string> warnedEvents_;
    int current_ = -1;
    double time_ = 0;
    std::uint64_t generation_ = 0;  // bumped by SetController; evaluation stops when it moves
    bool registered_ = false;
    bool warnedNoController_ = false;
};

}  // namespace Engine

namespace Engine {
template <typename T>
T* Animator::GetBehaviour() const {
    for (auto* b : AllBehaviours()) {
        if (auto* t = dynamic_cast<T*>(b)) return t;
    }
    return nullptr;
}
}  // namespace Engine
