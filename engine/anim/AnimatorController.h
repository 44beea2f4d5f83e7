#pragma once
// Engine::AnimatorController: the data of an animation state machine (one
// layer): parameters, states playing clips, transitions. The same structs are
// filled by code or read from JSON under assets/ by key:
//
//     auto controller = AnimatorController::Load("Animators/Badge");  // assets/Animators/Badge.json
//
// The JSON form (every member but the names optional):
//
//   {
//     "parameters": [ {"name": "AnimateIn", "type": "trigger"},
//                     {"name": "Idle", "type": "bool", "default": false},
//                     {"name": "Speed", "type": "float", "default": 1},
//                     {"name": "Count", "type": "int", "default": 0} ],
//     "defaultState": "Hidden",                 // else the first state
//     "clips": {
//       "In": { "length": 0.5, "loop": false,   // length 0: the last key's time
//               "curves": [ {"path": "Icon", "component": "Transform", "property": "localScale",
//                            "type": "vector3", "interpolation": "linear",
//                            "keys": [ {"time": 0, "value": [0, 0, 0]},
//                                      {"time": 0.5, "value": [1, 1, 1]} ]} ],
//               "events": [ {"time": 0.25, "function": "OnPop", "float": 0, "int": 0, "string": ""} ] }
//     },
//     "states": [ {"name": "Hidden"},
//                 {"name": "In", "clip": "In", "speed": 1,
//                  "behaviours": [ {"type": "SomeBehaviour", "anySetting": 1} ]} ],
//     "transitions": [
//       {"from": "Hidden", "to": "In", "conditions": [ {"parameter": "AnimateIn", "mode": "if"} ]},
//       {"from": "In", "to": "Hidden", "hasExitTime": true, "exitTime": 1},
//       {"anyState": true, "to": "Hidden", "canTransitionToSelf": false,
//        "conditions": [ {"parameter": "Count", "mode": "greater", "threshold": 3} ]} ]
//   }
//
// Values of keys: a number (float), [x, y] (vector2), [x, y, z] (vector3),
// [r, g, b, a] (colour, 0..1), true/false (bool), a text (sprite key); "type"
// names the kind when the first key's shape would not (any of float,
// vector2, vector3, color, bool, sprite). Interpolation: linear, smooth or
// constant. Condition modes: if, ifNot (bool or trigger), greater, less
// (float or int), equals, notEqual (int).

#include <boost/json/object.hpp>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

// The values are the task engine's (and the usual engine numbering).
enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    bool fromAnyState = false;
    std::string from;  // the source state, unless fromAnyState
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition also waits until the source state's
    // normalised time is at least exitTime (for example 1: one whole cycle).
    bool hasExitTime = false;
    float exitTime = 1;
    bool canTransitionToSelf = false;  // any-state transitions only
};

struct StateBehaviourSpec {
    std::string type;
    boost::json::object settings;  // the whole entry, "type" included
};

struct AnimatorState {
    std::string name;
    std::string clip;  // a key of AnimatorController::clips; empty: no clip
    float speed = 1;
    std::vector<StateBehaviourSpec> behaviours;
};

class AnimatorControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::map<std::string, AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;

    // Throws AnimatorControllerError naming the first fault.
    static AnimatorController FromJson(std::string_view json, std::string name = {});
    // Reads assets/<key>.json once and keeps it; null (with an error logged)
    // when the key names no file or the file is not a valid controller.
    static std::shared_ptr<const AnimatorController> Load(std::string_view key);
    static void ClearCache();

    // Throws AnimatorControllerError when a name does not resolve (unknown
    // state, clip or parameter, a condition that does not fit its
    // parameter's type, duplicate names). Animators validate on SetController.
    void Validate() const;

    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorControllerParameter* FindParameter(std::string_view parameterName) const;
};

}  // namespace Engine
