#pragma once
// Engine::StateMachineBehaviour: code attached to a state of an animator
// controller. Each animator makes its own instances when its controller is
// set, so a behaviour may keep per-animator state in its members.
//
// Controllers name behaviours by type (state "behaviours": [{"type": "X",
// ...settings}]); a type is registered once with a factory that gets the
// settings object:
//
//     StateMachineBehaviour::Register("SimpleStateBehavior", [](const boost::json::object& s) {
//         auto b = std::make_unique<SimpleStateBehavior>();
//         ...read s...
//         return b;
//     });
//
// Callbacks run inside the animator's evaluation (the Update phase, after
// the components' Update): enter on the evaluation that enters the state,
// update on each later evaluation while the state is current (after its time
// advanced, before transitions are checked), exit on the evaluation that
// leaves it. Disabling the animator resets it without exit callbacks.

#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    using Factory =
        std::function<std::unique_ptr<StateMachineBehaviour>(const boost::json::object& settings)>;

    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                              int /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                               int /*layerIndex*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                             int /*layerIndex*/) {}

    static void Register(std::string_view type, Factory factory);
    static bool IsRegistered(std::string_view type);
    // Null (with an error logged) for an unknown type or a throwing factory.
    static std::unique_ptr<StateMachineBehaviour> Create(std::string_view type,
                                                         const boost::json::object& settings);
};

}  // namespace Engine
