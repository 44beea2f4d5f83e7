/*
 * Turns the JSON text of an animator controller into parameters, clips, states and transitions,
 * and shares the results through one cache keyed by asset key. Load asks the cache first, then
 * reads the text and passes it to FromJson, which walks the document with small typed readers and
 * finishes with Validate, the check of how the parts refer to each other. Bad input ends as an
 * AnimatorControllerError that names the place in the document; Load logs it and returns null,
 * while direct callers of FromJson must catch it. The cache has no lock, so Load and ClearCache
 * must not overlap on different threads.
 */
#include "engine/anim/AnimatorController.h"

#include <fmt/format.h>

#include <algorithm>
#include <boost/json.hpp>
#include <set>

#include "engine/core/InsertionSort.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"

namespace Engine {
namespace json = boost::json;

namespace {

// Being noreturn lets the value-returning readers end in a Fail call with no dummy return after
// it. With where "states[2]" a missing name reads: states[2]: "name" is missing.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw AnimatorControllerError(where + ": " + what);
}

// Null means the key is absent. A key written with a JSON null still gives a pointer, so the
// readers below reject it as the wrong type instead of using their fallback.
const json::value* Member(const json::object& o, std::string_view key) {
    return o.if_contains(key);
}

// An absent optional text and an empty one both come back as "". The required flag asks only that
// the key is present; empty state and parameter names are caught later by Validate.
std::string Text(const json::object& o, std::string_view key, const std::string& where,
                 bool required = false) {
    auto* v = Member(o, key);
    if (!v) {
        if (required) Fail(where, fmt::format("\"{}\" is missing", key));
        return {};
    }
    if (!v->is_string()) Fail(where, fmt::format("\"{}\" must be a text", key));
    return std::string(v->as_string());
}

// Boost.JSON stores 3 as int64, 3.0 as double and integers too big for int64 as uint64, so all
// three have to be accepted for a file to write numbers freely.
double Number(const json::value& v, const std::string& where) {
    if (v.is_double()) return v.as_double();
    if (v.is_int64()) return static_cast<double>(v.as_int64());
    if (v.is_uint64()) return static_cast<double>(v.as_uint64());
    Fail(where, "a number was expected");
}

// The fallback covers only an absent key; a value of another type throws, with the key added to
// the place, as in "states[0].speed".
double Number(const json::object& o, std::string_view key, double fallback, const std::string& where) {
    auto* v = Member(o, key);
    return v ? Number(*v, where + "." + std::string(key)) : fallback;
}

bool Bool(const json::object& o, std::string_view key, bool fallback, const std::string& where) {
    auto* v = Member(o, key);
    if (!v) return fallback;
    if (!v->is_bool()) Fail(where, fmt::format("\"{}\" must be true or false", key));
    return v->as_bool();
}

// Null for an absent key, so callers can skip an optional section; an empty array gives a valid
// pointer and loops zero times. The pointer leads into the parsed document and must not outlive
// it.
const json::array* Array(const json::object& o, std::string_view key, const std::string& where) {
    auto* v = Member(o, key);
    if (!v) return nullptr;
    if (!v->is_array()) Fail(where, fmt::format("\"{}\" must be an array", key));
    return &v->as_array();
}

// Returns a reference into the value passed in, so that value has to stay alive while the object
// is read.
const json::object& Obj(const json::value& v, const std::string& where) {
    if (!v.is_object()) Fail(where, "an object was expected");
    return v.as_object();
}

// Names match exactly, case included; "Vector2" is an unknown type.
PropertyKind KindFromName(const std::string& name, const std::string& where) {
    static const std::pair<const char*, PropertyKind> kinds[] = {
        {"float", PropertyKind::Float},     {"vector2", PropertyKind::Vector2},
        {"vector3", PropertyKind::Vector3}, {"color", PropertyKind::Color},
        {"bool", PropertyKind::Bool},       {"sprite", PropertyKind::Sprite}};
    for (auto& [n, k] : kinds) {
        if (name == n) return k;
    }
    Fail(where, "unknown value type \"" + name + "\"");
}

// Used when a curve has no "type". An array is judged by its length alone; its elements are
// checked as numbers later, in ParseValue.
PropertyKind KindFromShape(const json::value& v, const std::string& where) {
    if (v.is_number()) return PropertyKind::Float;
    if (v.is_bool()) return PropertyKind::Bool;
    if (v.is_string()) return PropertyKind::Sprite;
    if (v.is_array()) {
        switch (v.as_array().size()) {
            case 2:
                return PropertyKind::Vector2;
            case 3:
                return PropertyKind::Vector3;
            case 4:
                return PropertyKind::Color;
            default:
                break;
        }
    }
    Fail(where, "a key value must be a number, [x, y], [x, y, z], [r, g, b, a], a bool or a text");
}

// The kind is fixed by the curve, not by this value, so a key that doesn't fit it throws here. The
// two exceptions to strict shapes are integers for floats and two numbers for a vector3.
PropertyValue ParseValue(const json::value& v, PropertyKind kind, const std::string& where) {
    // The exact length check comes before any element is read; the indexing of c in the cases
    // below depends on it.
    auto components = [&](std::size_t n) {
        if (!v.is_array() || v.as_array().size() != n)
            Fail(where, fmt::format("{} numbers were expected", n));
        std::vector<float> out;
        for (auto& e : v.as_array()) out.push_back(static_cast<float>(Number(e, where)));
        return out;
    };
    switch (kind) {
        case PropertyKind::Float:
            return static_cast<float>(Number(v, where));
        case PropertyKind::Vector2: {
            auto c = components(2);
            return Vector2{c[0], c[1]};
        }
        case PropertyKind::Vector3: {
            // [x, y] is accepted for a vector3 curve (z 0).
            if (v.is_array() && v.as_array().size() == 2) {
                auto c = components(2);
                return Vector3{c[0], c[1], 0};
            }
            auto c = components(3);
            return Vector3{c[0], c[1], c[2]};
        }
        case PropertyKind::Color: {
            auto c = components(4);
            return Color{c[0], c[1], c[2], c[3]};
        }
        case PropertyKind::Bool:
            if (!v.is_bool()) Fail(where, "true or false was expected");
            return v.as_bool();
        case PropertyKind::Sprite:
            if (!v.is_string()) Fail(where, "a text was expected");
            return std::string(v.as_string());
    }
    // Reached only if kind holds a value outside the cases above.
    Fail(where, "unknown value type");
}

// Reads one animated property: where it lives (path, component, property), how to interpolate, and
// its keys. An omitted path stays empty, and an omitted interpolation means linear.
CurveBinding ParseCurve(const json::object& o, const std::string& where) {
    CurveBinding b;
    b.path = Text(o, "path", where);
    b.componentType = Text(o, "component", where, true);
    b.property = Text(o, "property", where, true);
    auto interp = Text(o, "interpolation", where);
    if (interp.empty() || interp == "linear") {
        b.curve.interpolation = CurveInterpolation::Linear;
    } else if (interp == "smooth") {
        b.curve.interpolation = CurveInterpolation::Smooth;
    } else if (interp == "constant") {
        b.curve.interpolation = CurveInterpolation::Constant;
    } else {
        Fail(where, "unknown interpolation \"" + interp + "\"");
    }
    auto* keys = Array(o, "keys", where);
    // At least one key is needed because the first one may have to decide the curve's kind.
    if (!keys || keys->empty()) Fail(where, "a curve needs \"keys\"");
    auto type = Text(o, "type", where);
    for (std::size_t i = 0; i < keys->size(); ++i) {
        std::string kw = fmt::format("{}.keys[{}]", where, i);
        auto& ko = Obj((*keys)[i], kw);
        auto* value = Member(ko, "value");
        if (!value) Fail(kw, "\"value\" is missing");
        // The first key in file order, not the earliest in time, settles the kind for the whole
        // curve. Without a "type", keys [1, 2] then [1, 2, 3] make a vector2 curve and the second
        // key throws; with "type" set to "vector3" both are accepted, the first as (1, 2, 0).
        if (i == 0) b.curve.kind = type.empty() ? KindFromShape(*value, kw) : KindFromName(type, where);
        Keyframe k;
        k.time = static_cast<float>(Number(ko, "time", 0, kw));
        k.value = ParseValue(*value, b.curve.kind, kw);
        b.curve.keys.push_back(std::move(k));
    }
    // Keys may be listed in any order in the file; from here on they run by rising time. Keys at
    // 0.5, 0, 1 end up as 0, 0.5, 1. This has to follow the loop, since the kind depends on file
    // order.
    InsertionSort(b.curve.keys.begin(), b.curve.keys.end(),
                  [](const Keyframe& a, const Keyframe& c) { return a.time < c.time; });
    return b;
}

// The name comes from the clip's key in the "clips" object, so the clip's own JSON has no name
// field to read.
AnimationClip ParseClip(const std::string& name, const json::object& o, const std::string& where) {
    AnimationClip clip;
    clip.name = name;
    // An omitted length becomes 0, which is accepted; only negative lengths are refused.
    clip.length = static_cast<float>(Number(o, "length", 0, where));
    if (clip.length < 0) Fail(where, "\"length\" cannot be negative");
    clip.loop = Bool(o, "loop", false, where);
    if (auto* curves = Array(o, "curves", where)) {
        for (std::size_t i = 0; i < curves->size(); ++i) {
            std::string cw = fmt::format("{}.curves[{}]", where, i);
            clip.curves.push_back(ParseCurve(Obj((*curves)[i], cw), cw));
        }
    }
    if (auto* events = Array(o, "events", where)) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            std::string ew = fmt::format("{}.events[{}]", where, i);
            auto& eo = Obj((*events)[i], ew);
            AnimationEvent e;
            e.time = static_cast<float>(Number(eo, "time", 0, ew));
            e.functionName = Text(eo, "function", ew, true);
            e.floatParameter = static_cast<float>(Number(eo, "float", 0, ew));
            // The number passes through double and the cast drops the fraction, so 2.9 becomes 2
            // and -2.9 becomes -2.
            e.intParameter = static_cast<int>(Number(eo, "int", 0, ew));
            e.stringParameter = Text(eo, "string", ew);
            // Events keep their file order; unlike curve keys they are not sorted by time here.
            clip.events.push_back(std::move(e));
        }
    }
    return clip;
}

// Only the spelling is checked here. Whether the mode suits the parameter's type is left to
// Validate, which can look the parameter up.
AnimatorConditionMode ModeFromName(const std::string& name, const std::string& where) {
    static const std::pair<const char*, AnimatorConditionMode> modes[] = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual}};
    for (auto& [n, m] : modes) {
        if (name == n) return m;
    }
    Fail(where, "unknown condition mode \"" + name + "\"");
}

struct Cache {
    // The transparent std::less<> lets Load search with a string_view without building a
    // std::string first.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byKey;
};
// The map is made, and its releaser registered, on the first call, so registration happens once.
// The releaser itself calls C(), so it may run only after this initialiser has returned; entering
// it again while the static is being built is undefined behaviour.
Cache& C() {
    static Cache c = [] {
        // Controllers only the cache still holds go at a scene change.
        Resources::AddUnusedAssetReleaser([] {
            // A count of 1 is the map's own reference. A controller also held by one animator
            // counts 2 and stays. The result is the number of entries dropped.
            return static_cast<std::size_t>(
                std::erase_if(C().byKey, [](const auto& entry) { return entry.second.use_count() == 1; }));
        });
        return Cache{};
    }();
    return c;
}

}  // namespace

// Builds the controller section by section; the order in the file doesn't matter, since names are
// resolved only by the final Validate. Either a complete, validated controller is returned or an
// exception leaves.
AnimatorController AnimatorController::FromJson(std::string_view text, std::string name) {
    boost::system::error_code ec;
    // Every object and array reference below points into root, so it must live until the end of
    // the function; what the controller keeps is copied out as strings and numbers.
    auto root = json::parse(text, ec);
    if (ec) throw AnimatorControllerError("not valid JSON: " + ec.message());
    auto& o = Obj(root, "controller");
    AnimatorController c;
    c.name = std::move(name);
    if (auto* params = Array(o, "parameters", "controller")) {
        for (std::size_t i = 0; i < params->size(); ++i) {
            std::string pw = fmt::format("parameters[{}]", i);
            auto& po = Obj((*params)[i], pw);
            AnimatorControllerParameter p;
            p.name = Text(po, "name", pw, true);
            auto type = Text(po, "type", pw, true);
            if (type == "float") {
                p.type = AnimatorControllerParameterType::Float;
                p.defaultFloat = static_cast<float>(Number(po, "default", 0, pw));
            } else if (type == "int") {
                p.type = AnimatorControllerParameterType::Int;
                // Fractions are cut off here as well: a default of 1.7 gives 1.
                p.defaultInt = static_cast<int>(Number(po, "default", 0, pw));
            } else if (type == "bool") {
                p.type = AnimatorControllerParameterType::Bool;
                p.defaultBool = Bool(po, "default", false, pw);
            } else if (type == "trigger") {
                // A trigger takes no default; a "default" written for one is not read.
                p.type = AnimatorControllerParameterType::Trigger;
            } else {
                Fail(pw, "unknown parameter type \"" + type + "\"");
            }
            c.parameters.push_back(std::move(p));
        }
    }
    if (auto* clips = Member(o, "clips")) {
        auto& co = Obj(*clips, "clips");
        for (auto& [key, value] : co) {
            std::string k(key);
            c.clips[k] = ParseClip(k, Obj(value, "clips." + k), "clips." + k);
        }
    }
    c.defaultState = Text(o, "defaultState", "controller");
    if (auto* states = Array(o, "states", "controller")) {
        for (std::size_t i = 0; i < states->size(); ++i) {
            std::string sw = fmt::format("states[{}]", i);
            auto& so = Obj((*states)[i], sw);
            AnimatorState s;
            s.name = Text(so, "name", sw, true);
            s.clip = Text(so, "clip", sw);
            s.speed = static_cast<float>(Number(so, "speed", 1, sw));
            if (auto* behaviours = Array(so, "behaviours", sw)) {
                for (std::size_t j = 0; j < behaviours->size(); ++j) {
                    std::string bw = fmt::format("{}.behaviours[{}]", sw, j);
                    auto& bo = Obj((*behaviours)[j], bw);
                    // The whole JSON object goes along with the type name, so settings beside
                    // "type" reach whoever builds the behaviour without this parser knowing them.
                    s.behaviours.push_back(StateBehaviourSpec{Text(bo, "type", bw, true), bo});
                }
            }
            c.states.push_back(std::move(s));
        }
    }
    if (auto* transitions = Array(o, "transitions", "controller")) {
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            std::string tw = fmt::format("transitions[{}]", i);
            auto& to = Obj((*transitions)[i], tw);
            AnimatorTransition t;
            t.fromAnyState = Bool(to, "anyState", false, tw);
            // "from" is required only when the transition doesn't start at any state. If both are
            // given, the text is stored but Validate doesn't check it.
            t.from = Text(to, "from", tw, !t.fromAnyState);
            t.to = Text(to, "to", tw, true);
            t.hasExitTime = Bool(to, "hasExitTime", false, tw);
            // Read and stored even when hasExitTime is false; 1 when omitted.
            t.exitTime = static_cast<float>(Number(to, "exitTime", 1, tw));
            t.canTransitionToSelf = Bool(to, "canTransitionToSelf", false, tw);
            if (auto* conditions = Array(to, "conditions", tw)) {
                for (std::size_t j = 0; j < conditions->size(); ++j) {
                    std::string cw = fmt::format("{}.conditions[{}]", tw, j);
                    auto& cobj = Obj((*conditions)[j], cw);
                    AnimatorCondition cond;
                    cond.parameter = Text(cobj, "parameter", cw, true);
                    cond.mode = ModeFromName(Text(cobj, "mode", cw, true), cw);
                    cond.threshold = static_cast<float>(Number(cobj, "threshold", 0, cw));
                    t.conditions.push_back(std::move(cond));
                }
            }
            c.transitions.push_back(std::move(t));
        }
    }
    // Must stay last: a transition may name states and parameters, and a state its clip, so all
    // sections have to be filled in before the names can be checked.
    c.Validate();
    return c;
}

// Checks what single values can't show: unique names, references that resolve and conditions that
// fit their parameters. It changes nothing and stops at the first problem, so a controller with
// several mistakes reports them one at a time.
void AnimatorController::Validate() const {
    if (states.empty()) throw AnimatorControllerError("the controller has no states");
    // The views point at the strings inside states, which stay put because the controller is const
    // here.
    std::set<std::string_view> names;
    for (auto& s : states) {
        if (s.name.empty()) throw AnimatorControllerError("a state has no name");
        if (!names.insert(s.name).second)
            throw AnimatorControllerError("two states are named \"" + s.name + "\"");
        // A state without a clip is allowed; only a named clip has to exist.
        if (!s.clip.empty() && !clips.contains(s.clip)) {
            throw AnimatorControllerError("state \"" + s.name + "\" plays unknown clip \"" + s.clip + "\"");
        }
    }
    // An empty default state passes, so code that uses the controller has to cope with one.
    if (!defaultState.empty() && !FindState(defaultState)) {
        throw AnimatorControllerError("the default state \"" + defaultState + "\" is not a state");
    }
    std::set<std::string_view> params;
    for (auto& p : parameters) {
        if (p.name.empty()) throw AnimatorControllerError("a parameter has no name");
        if (!params.insert(p.name).second) {
            throw AnimatorControllerError("two parameters are named \"" + p.name + "\"");
        }
    }
    for (auto& t : transitions) {
        std::string label =
            (t.fromAnyState ? std::string("any state") : "\"" + t.from + "\"") + " -> \"" + t.to + "\"";
        if (!t.fromAnyState && !FindState(t.from)) {
            throw AnimatorControllerError("transition " + label + " starts at an unknown state");
        }
        if (!FindState(t.to))
            throw AnimatorControllerError("transition " + label + " leads to an unknown state");
        for (auto& cond : t.conditions) {
            auto* p = FindParameter(cond.parameter);
            if (!p) {
                throw AnimatorControllerError("transition " + label + " tests unknown parameter \"" +
                                              cond.parameter + "\"");
            }
            using T = AnimatorControllerParameterType;
            using M = AnimatorConditionMode;
            // Starts false so that a mode outside the cases below is refused as well.
            bool ok = false;
            switch (cond.mode) {
                case M::If:
                case M::IfNot:
                    ok = p->type == T::Bool || p->type == T::Trigger;
                    break;
                case M::Greater:
                case M::Less:
                    ok = p->type == T::Float || p->type == T::Int;
                    break;
                case M::Equals:
                case M::NotEqual:
                    // Equality is limited to ints: "equals" on a float parameter throws, while
                    // "greater" and "less" take both.
                    ok = p->type == T::Int;
                    break;
            }
            if (!ok) {
                throw AnimatorControllerError("transition " + label + ": the condition on \"" +
                                              cond.parameter + "\" does not fit the parameter's type");
            }
        }
    }
    for (auto& [key, clip] : clips) {
        for (auto& b : clip.curves) {
            for (auto& k : b.curve.keys) {
                // Curves read by ParseCurve already meet this, since each key was parsed with the
                // curve's kind. The check matters for controllers put together in code.
                if (KindOf(k.value) != b.curve.kind) {
                    throw AnimatorControllerError("clip \"" + key + "\": a key of " + b.componentType + "." +
                                                  b.property + " is not a " + PropertyKindName(b.curve.kind));
                }
            }
        }
    }
}

// Linear search, exact match. The pointer leads into the states vector, so adding or removing
// states can leave it dangling; the same holds for FindParameter and parameters.
const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (auto& s : states) {
        if (s.name == stateName) return &s;
    }
    return nullptr;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(std::string_view parameterName) const {
    for (auto& p : parameters) {
        if (p.name == parameterName) return &p;
    }
    return nullptr;
}

// Repeated loads of one key return the same shared, read-only controller as long as it stays
// cached. The key also becomes the controller's name.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view key) {
    auto& cache = C().byKey;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = Resources::LoadText(key);
    // Failures are not cached, here or in the catch below, so the next Load of the key tries again
    // and logs again.
    if (!text) {
        Log::ErrorF("Animator controller '{}' was not found in the assets", key);
        return nullptr;
    }
    try {
        auto c = std::make_shared<const AnimatorController>(FromJson(*text, std::string(key)));
        // Runs only once FromJson has succeeded, so an invalid controller never enters the cache.
        cache.emplace(std::string(key), c);
        return c;
    } catch (const AnimatorControllerError& ex) {
        Log::ErrorF("Animator controller '{}' is not valid: {}", key, ex.what());
        return nullptr;
    }
}

// Drops only the cache's references: animators keep the controllers they hold, and the next Load
// of a key reads the text again and makes a separate object.
void AnimatorController::ClearCache() {
    C().byKey.clear();
}

}  // namespace Engine
