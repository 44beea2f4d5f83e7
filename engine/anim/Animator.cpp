/*
 * Runs an animation state machine on a scene object. Setting a controller builds a machine with
 * names resolved to indices, and a shared Update hook then evaluates each enabled animator. One
 * evaluation advances the state's time, fires the events passed, writes the clip's values to their
 * targets, calls the state's behaviours and takes at most one transition. Handlers and behaviours
 * may destroy or disable the animator or replace its controller, so code that calls out holds a
 * handle to the animator and remembers the generation number, and checks both again before going
 * on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/InsertionSort.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

// Slack for comparing accumulated times, so that rounding neither skips an event or exit time nor
// fires an event twice at the border of two steps.
constexpr double kTimeEpsilon = 1e-6;

// Passes a value through when its kind already matches and otherwise converts only between the two
// vector kinds. On false, the output is left untouched and the caller skips the write.
bool ConvertTo(PropertyKind kind, const PropertyValue& in, PropertyValue& out) {
    if (KindOf(in) == kind) {
        out = in;
        return true;
    }
    if (kind == PropertyKind::Vector2 && KindOf(in) == PropertyKind::Vector3) {
        out = std::get<Vector3>(in).XY();
        return true;
    }
    if (kind == PropertyKind::Vector3 && KindOf(in) == PropertyKind::Vector2) {
        out = Vector3(std::get<Vector2>(in));
        return true;
    }
    return false;
}

}  // namespace

// The live value of one parameter. The type decides which field is used, and a trigger shares the
// bool field, where true means set and not yet consumed.
struct Animator::MachineParameter {
    AnimatorControllerParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
};

// The evaluated form of the controller, made by SetController.
struct Animator::Machine {
    // A clip curve tied to the property it drives. Accessor and target start empty and are filled
    // in by KeyClip on first use. The warned flag limits the log to one message per curve,
    // whichever problem comes up first.
    struct BoundCurve {
        const CurveBinding* binding = nullptr;
        const PropertyAccessor* accessor = nullptr;
        Ref<Object> target;
        bool warned = false;
    };
    struct State {
        const AnimatorState* data = nullptr;
        const AnimationClip* clip = nullptr;
        int shortHash = 0, fullHash = 0;
        // Seconds of one cycle, and greater than zero even without a clip, because time is divided
        // by it.
        double length = 1;
        std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours;
        std::vector<BoundCurve> curves;
        // Indices into the machine's transition list, in the controller's order, which is also the
        // order in which they are tried.
        std::vector<int> transitions;
    };
    struct Condition {
        int parameter;
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Transition {
        const AnimatorTransition* data = nullptr;
        int to = 0;
        std::vector<Condition> conditions;
    };
    using Parameter = MachineParameter;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<int> anyTransitions;
    std::vector<Parameter> parameters;
    std::unordered_map<int, int> parameterByHash;
    int defaultState = 0;
};

// Keeps the enabled animators and evaluates them in the Update phase, after
// the scene layer's Update pass (which subscribed first: an animator is a
// component, so the scene layer is hooked before any animator enables).
class AnimatorSystem {
public:
    // OnEnable may run again for an animator that is already listed, and the search keeps it from
    // being evaluated twice in a frame.
    static void Add(Animator* a) {
        Hook();
        auto& list = List();
        if (std::find(list.begin(), list.end(), a) == list.end()) list.push_back(a);
    }
    static void Remove(Animator* a) { std::erase(List(), a); }

private:
    static std::vector<Animator*>& List() {
        static std::vector<Animator*> list;
        return list;
    }
    static void Hook() {
        static bool hooked = false;
        if (hooked) return;
        hooked = true;
        Engine::Runtime::OnPhase(Phase::Update).Add([] { Tick(); }).Release();
    }
    static void Tick() {
        // Callbacks may enable, disable or destroy animators: walk a snapshot
        // of handles (an animator enabled meanwhile starts next frame). The
        // snapshot's buffer is kept from frame to frame, so a frame allocates
        // nothing here; a nested tick (a frame run from inside a callback)
        // takes a buffer of its own.
        static std::vector<Ref<Animator>> scratch;
        static bool ticking = false;
        std::vector<Ref<Animator>> nested;
        std::vector<Ref<Animator>>& snapshot = ticking ? nested : scratch;
        // Only the outermost tick may clear the ticking flag. If a nested one did, a second nested
        // tick would take the shared buffer while the outer loop is still walking it.
        const bool outermost = !ticking;
        ticking = true;
        struct Done {
            std::vector<Ref<Animator>>& snapshot;
            bool outermost;
            // Runs on every way out of the tick, exceptions included. Clearing drops the handles
            // but keeps the vector's capacity for the next frame.
            ~Done() {
                snapshot.clear();
                if (outermost) ticking = false;
            }
        } done{snapshot, outermost};
        snapshot.assign(List().begin(), List().end());
        double dt = Time::DeltaTime();
        for (auto& a : snapshot) {
            // Checked just before each evaluation, not when the snapshot is taken, since an
            // animator evaluated earlier in this loop may have destroyed or disabled this one.
            if (a && a->registered_ && a->IsActiveAndEnabled()) a->Evaluate(dt);
        }
    }
};

// Accepts both the bare state name and the one prefixed with the layer, so "Run" and "Base
// Layer.Run" match the same state.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

// This is 32-bit FNV-1a over the name's bytes. The arithmetic is unsigned so that it wraps in a
// defined way, and the final cast can give a negative number. The hash is case-sensitive, and
// lookups compare hashes alone, not the names behind them.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Animator() = default;

// The system's list holds plain pointers, so the animator has to leave it before its memory goes.
Animator::~Animator() {
    AnimatorSystem::Remove(this);
}

// Validation comes before anything is replaced, because Rebuild looks up clips, states and
// parameters with at(), which throws on an unknown name. Raising the generation tells any event or
// behaviour loop still on the stack that its machine has been replaced and it must stop. A null
// controller leaves the animator without a machine.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller) controller->Validate();
    controller_ = std::move(controller);
    ++generation_;
    Rebuild();
}

// When the key loads nothing, the present controller and its state stay as they were.
bool Animator::SetControllerKey(std::string_view key) {
    auto c = AnimatorController::Load(key);
    if (!c) return false;
    SetController(std::move(c));
    return true;
}

void Animator::Rebuild() {
    current_ = -1;
    time_ = 0;
    // A behaviour or an event handler may set the controller while the
    // machine runs it: the old machine (and that behaviour) lives until the
    // evaluation has unwound.
    if (evaluating_ > 0) {
        retired_.push_back(std::move(rt_));
    } else {
        rt_.reset();
    }
    if (!controller_) return;
    auto m = std::make_unique<Machine>();
    const auto& c = *controller_;
    for (auto& p : c.parameters) {
        // Parameters are pushed in the controller's order, so an index is valid in both lists.
        // ResetParameters depends on this to pair each value with its default.
        Machine::Parameter v{p.type};
        m->parameterByHash[StringToHash(p.name)] = static_cast<int>(m->parameters.size());
        m->parameters.push_back(v);
    }
    std::unordered_map<std::string_view, int> stateIndex;
    for (auto& s : c.states) {
        Machine::State st;
        // The machine points into the controller's own states, clips and transitions instead of
        // copying them, so those lists must not change while the machine is in use.
        st.data = &s;
        if (!s.clip.empty()) st.clip = &c.clips.at(s.clip);
        st.shortHash = StringToHash(s.name);
        st.fullHash = StringToHash("Base Layer." + s.name);
        st.length = st.clip ? st.clip->Length() : 1.0;
        for (auto& entry : s.behaviours) {
            if (auto b = StateMachineBehaviour::Create(entry.type, entry.settings))
                st.behaviours.push_back(std::move(b));
        }
        if (st.clip) {
            for (auto& binding : st.clip->curves) {
                // No target is looked up yet. KeyClip resolves it when the state is first keyed,
                // so the child objects need not exist when the controller is set.
                Machine::BoundCurve bc;
                bc.binding = &binding;
                st.curves.push_back(std::move(bc));
            }
        }
        stateIndex[s.name] = static_cast<int>(m->states.size());
        m->states.push_back(std::move(st));
    }
    m->defaultState = c.defaultState.empty() ? 0 : stateIndex.at(c.defaultState);
    for (auto& t : c.transitions) {
        Machine::Transition tr;
        tr.data = &t;
        tr.to = stateIndex.at(t.to);
        for (auto& cond : t.conditions) {
            tr.conditions.push_back(
                {m->parameterByHash.at(StringToHash(cond.parameter)), cond.mode, cond.threshold});
        }
        // The index is taken before the push at the end of the loop body, so it is the slot this
        // transition will occupy.
        int index = static_cast<int>(m->transitions.size());
        if (t.fromAnyState) {
            m->anyTransitions.push_back(index);
        } else {
            m->states[static_cast<std::size_t>(stateIndex.at(t.from))].transitions.push_back(index);
        }
        m->transitions.push_back(std::move(tr));
    }
    rt_ = std::move(m);
    ResetParameters();
}

// A current state of -1 means that none has been entered, so the next evaluation enters the
// default state. Parameter values set earlier are lost as well.
void Animator::ResetStateMachine() {
    current_ = -1;
    time_ = 0;
    ResetParameters();
}

void Animator::OnEnable() {
    registered_ = true;
    AnimatorSystem::Add(this);
}

void Animator::OnDisable() {
    registered_ = false;
    AnimatorSystem::Remove(this);
    // Disabling discards progress: once enabled again, the animator starts from the default state
    // with default parameters. No exit callbacks run for the state being left.
    ResetStateMachine();
}

// The machine owns the behaviours, so the returned pointers must not be kept past the next change
// of controller.
std::vector<StateMachineBehaviour*> Animator::AllBehaviours() const {
    std::vector<StateMachineBehaviour*> out;
    if (!rt_) return out;
    for (auto& s : rt_->states) {
        for (auto& b : s.behaviours) out.push_back(b.get());
    }
    return out;
}

// ---- parameters

int Animator::ParameterIndex(int hash, std::string_view nameForWarning) const {
    if (!rt_) {
        // Logged once per animator, as code that sets a parameter every frame would otherwise
        // flood the log. The flag is set through a cast because the getters that lead here are
        // const.
        if (!warnedNoController_) {
            const_cast<Animator*>(this)->warnedNoController_ = true;
            Log::WarningF("Animator on '{}' has no controller; parameter '{}' is ignored", Name(),
                          nameForWarning.empty() ? std::to_string(hash) : std::string(nameForWarning));
        }
        return -1;
    }
    auto it = rt_->parameterByHash.find(hash);
    if (it == rt_->parameterByHash.end()) {
        if (nameForWarning.empty()) {
            Log::WarningF("Animator on '{}': no parameter has the hash {}", Name(), hash);
        } else {
            Log::WarningF("Animator on '{}': parameter '{}' does not exist", Name(), nameForWarning);
        }
        return -1;
    }
    return it->second;
}

namespace {
using PT = AnimatorControllerParameterType;
}

// Finds a parameter and checks its type for all the getters and setters below. On an unknown name
// or a wrong type it logs and returns null, which makes a setter do nothing and a getter return
// zero or false. The pointer leads into the current machine and must not outlive it.
Animator::MachineParameter* Animator::Param(int hash, std::string_view label,
                                            AnimatorControllerParameterType expected) const {
    int index = ParameterIndex(hash, label);
    if (index < 0) return nullptr;
    auto& p = rt_->parameters[static_cast<std::size_t>(index)];
    if (p.type != expected) {
        const char* kind = expected == PT::Float  ? "float"
                           : expected == PT::Int  ? "int"
                           : expected == PT::Bool ? "bool"
                                                  : "trigger";
        Log::WarningF("Animator on '{}': parameter '{}' is not a {}", Name(),
                      label.empty() ? std::to_string(hash) : std::string(label), kind);
        return nullptr;
    }
    return &p;
}

void Animator::SetFloat(int hash, float value) {
    if (auto* p = Param(hash, "", PT::Float)) p->f = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Param(StringToHash(name), name, PT::Float)) p->f = value;
}
float Animator::GetFloat(int hash) const {
    auto* p = Param(hash, "", PT::Float);
    return p ? p->f : float{};
}
float Animator::GetFloat(std::string_view name) const {
    auto* p = Param(StringToHash(name), name, PT::Float);
    return p ? p->f : float{};
}

void Animator::SetInteger(int hash, int value) {
    if (auto* p = Param(hash, "", PT::Int)) p->i = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Param(StringToHash(name), name, PT::Int)) p->i = value;
}
int Animator::GetInteger(int hash) const {
    auto* p = Param(hash, "", PT::Int);
    return p ? p->i : int{};
}
int Animator::GetInteger(std::string_view name) const {
    auto* p = Param(StringToHash(name), name, PT::Int);
    return p ? p->i : int{};
}

void Animator::SetBool(int hash, bool value) {
    if (auto* p = Param(hash, "", PT::Bool)) p->b = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Param(StringToHash(name), name, PT::Bool)) p->b = value;
}
bool Animator::GetBool(int hash) const {
    auto* p = Param(hash, "", PT::Bool);
    return p ? p->b : bool{};
}
bool Animator::GetBool(std::string_view name) const {
    auto* p = Param(StringToHash(name), name, PT::Bool);
    return p ? p->b : bool{};
}

// The trigger stays set until a transition that has it as a condition is taken, or until it is
// reset.
void Animator::SetTrigger(int hash) {
    if (auto* p = Param(hash, "", PT::Trigger)) p->b = true;
}
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Param(StringToHash(name), name, PT::Trigger)) p->b = true;
}

void Animator::ResetTrigger(int hash) {
    if (auto* p = Param(hash, "", PT::Trigger)) p->b = false;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Param(StringToHash(name), name, PT::Trigger)) p->b = false;
}

// Unlike the getters, this asks without logging, so it suits code probing for an optional
// parameter.
bool Animator::HasParameter(int hash) const {
    return rt_ && rt_->parameterByHash.contains(hash);
}

void Animator::ResetParameters() {
    if (!rt_) return;
    for (std::size_t i = 0; i < rt_->parameters.size(); ++i) {
        auto& d = controller_->parameters[i];
        rt_->parameters[i].f = d.defaultFloat;
        rt_->parameters[i].i = d.defaultInt;
        // Triggers start unset whatever their default says, as only a bool parameter takes its
        // default here.
        rt_->parameters[i].b = d.type == AnimatorControllerParameterType::Bool && d.defaultBool;
    }
}

// These are the controller's definitions with their defaults, not the live values. The static
// empty list gives the reference something to refer to when there is no controller.
const std::vector<AnimatorControllerParameter>& Animator::Parameters() const {
    static const std::vector<AnimatorControllerParameter> none;
    return controller_ ? controller_->parameters : none;
}

// ---- states

AnimatorStateInfo Animator::InfoFor(int state, double time) const {
    AnimatorStateInfo info;
    if (!rt_ || state < 0) return info;
    auto& s = rt_->states[static_cast<std::size_t>(state)];
    info.shortNameHash = s.shortHash;
    info.fullPathHash = s.fullHash;
    info.length = static_cast<float>(s.length);
    // Not wrapped at the end of a loop: 5 seconds into a state of length 2 gives 2.5, meaning two
    // full cycles and half of the third.
    info.normalizedTime = static_cast<float>(time / s.length);
    info.speed = s.data->speed;
    info.loop = s.clip && s.clip->loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex != 0)
        Log::WarningF("Animator on '{}': only layer 0 exists (asked for {})", Name(), layerIndex);
    if (!rt_) return {};
    // Before the first evaluation no state has been entered, so the default one is reported at
    // time 0. Another layer index is logged but still gets this answer.
    return current_ < 0 ? InfoFor(rt_->defaultState, 0) : InfoFor(current_, time_);
}

// Writes the clip's values for a state time to the bound objects. A looping clip wraps, so time 5
// with length 2 samples at 1, while any other clip holds its end values once the time passes its
// length.
void Animator::KeyClip(int state, double time) {
    auto& s = rt_->states[static_cast<std::size_t>(state)];
    if (!s.clip) return;
    double t = s.clip->loop ? std::fmod(time, s.length) : std::min(time, s.length);
    for (auto& bc : s.curves) {
        auto& b = *bc.binding;
        // An empty handle means the target was never found or has since been destroyed. Either way
        // the lookup runs again on each call, so an object that appears later under the same path
        // is picked up.
        if (!bc.target) {
            if (!bc.accessor) bc.accessor = PropertyBindings::Find(b.componentType, b.property);
            GameObject* go = b.path.empty() ? &GetGameObject() : GetGameObject().Find(b.path);
            Object* target = (bc.accessor && go) ? bc.accessor->resolve(*go) : nullptr;
            if (!target) {
                if (!bc.warned) {
                    bc.warned = true;
                    Log::WarningF("Animator on '{}': clip '{}' keys {}.{} at '{}', which {}", Name(),
                                  s.clip->name, b.componentType, b.property, b.path,
                                  !bc.accessor ? "has no registered property binding"
                                  : !go        ? "is not an object under the animator"
                                               : "does not have that component");
                }
                continue;
            }
            bc.target = Ref<Object>(target);
        }
        PropertyValue v;
        if (!ConvertTo(bc.accessor->kind, b.curve.Evaluate(static_cast<float>(t)), v)) {
            if (!bc.warned) {
                bc.warned = true;
                Log::WarningF("Animator on '{}': clip '{}' keys {}.{} with {} values, but it is a {}", Name(),
                              s.clip->name, b.componentType, b.property, PropertyKindName(b.curve.kind),
                              PropertyKindName(bc.accessor->kind));
            }
            continue;
        }
        bc.accessor->set(*bc.target.Get(), v);
    }
}

// Fires the events whose time lies after `from` and up to `to`, both measured since the state was
// entered. Entering passes includeFrom so that an event at time 0 fires, and later steps leave it
// out so that it does not fire again. A step backwards fires nothing.
void Animator::FireEvents(int state, double from, double to, bool includeFrom) {
    auto& s = rt_->states[static_cast<std::size_t>(state)];
    if (!s.clip || s.clip->events.empty()) return;
    const double L = s.length;
    std::vector<std::pair<double, const AnimationEvent*>> due;
    for (auto& e : s.clip->events) {
        long first = 0, last = 0;
        if (s.clip->loop) {
            // Each event is tried in every loop the step may touch. With length 2, a step from 1.5
            // to 4.5 and an event at 0.5, loops 0 to 2 give 0.5, 2.5 and 4.5, and the last two
            // fire. Starting a loop early only adds candidates, which the time test drops.
            first = std::max(0L, static_cast<long>(std::floor(from / L)) - 1);
            last = static_cast<long>(std::floor((to + kTimeEpsilon) / L));
            first = std::max(first, last - 1000);  // a huge step fires at most a thousand loops
        }
        for (long k = first; k <= last; ++k) {
            double at = static_cast<double>(k) * L + e.time;
            bool after = includeFrom ? at >= from - kTimeEpsilon : at > from + kTimeEpsilon;
            if (after && at <= to + kTimeEpsilon) due.emplace_back(at, &e);
        }
    }
    // Events were collected one by one across loops, so their times are out of order. Events at
    // 0.2 and 0.8 over two 1-second loops arrive as 0.2, 1.2, 0.8, 1.8 and must fire as 0.2, 0.8,
    // 1.2, 1.8.
    InsertionSort(due.begin(), due.end(), [](auto& a, auto& b) { return a.first < b.first; });
    Ref<Animator> self(this);
    auto gen = generation_;
    for (auto& [at, e] : due) {
        auto it = handlers_.find(e->functionName);
        bool handled = false;
        if (it != handlers_.end() && it->second) {
            handled = true;
            auto handler = it->second;  // a handler may replace itself
            handler(*e);
        }
        // The handler may have destroyed this animator or replaced its controller, so no member
        // and no remaining event may be touched before this test.
        if (!self || gen != generation_) return;
        if (!eventFired_.Empty()) {
            handled = true;
            eventFired_.Invoke(*e);
        }
        if (!self || gen != generation_) return;
        // A missing handler is logged once per function name, however often the event comes round.
        if (!handled &&
            std::find(warnedEvents_.begin(), warnedEvents_.end(), e->functionName) == warnedEvents_.end()) {
            warnedEvents_.push_back(e->functionName);
            Log::WarningF("Animator on '{}': animation event '{}' has no handler", Name(), e->functionName);
        }
    }
}

// Replaces any handler under the same name. An empty one counts as no handler when the event
// fires.
void Animator::SetEventHandler(std::string functionName, EventHandler handler) {
    handlers_[std::move(functionName)] = std::move(handler);
}

// Applies the clip's first values before any event or behaviour runs, so callbacks see the object
// already in the new state's pose. If a callback leaves this state, the remaining enter callbacks
// are dropped.
void Animator::Enter(int state) {
    current_ = state;
    time_ = 0;
    Ref<Animator> self(this);
    auto gen = generation_;
    KeyClip(state, 0);
    FireEvents(state, 0, 0, true);
    if (!self || gen != generation_ || current_ != state) return;
    auto info = InfoFor(state, 0);
    auto& behaviours = rt_->states[static_cast<std::size_t>(state)].behaviours;
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        behaviours[i]->OnStateEnter(*this, info, 0);
        if (!self || gen != generation_ || current_ != state) return;
    }
}

// Runs while the old state is still current, so the behaviours get the time at which it is being
// left.
void Animator::Exit(int state) {
    Ref<Animator> self(this);
    auto gen = generation_;
    auto info = InfoFor(state, time_);
    auto& behaviours = rt_->states[static_cast<std::size_t>(state)].behaviours;
    for (std::size_t i = 0; i < behaviours.size(); ++i) {
        behaviours[i]->OnStateExit(*this, info, 0);
        if (!self || gen != generation_) return;
    }
}

bool Animator::ConditionsHold(int transition, int state) const {
    auto& t = rt_->transitions[static_cast<std::size_t>(transition)];
    if (t.data->hasExitTime) {
        auto& s = rt_->states[static_cast<std::size_t>(state)];
        // Exit time counts in cycles since entry: with length 2, an exit time of 0.75 is reached
        // at 1.5 seconds. As the time does not wrap, the test stays true in later loops.
        if (time_ / s.length + kTimeEpsilon < t.data->exitTime) return false;
    }
    for (auto& c : t.conditions) {
        auto& p = rt_->parameters[static_cast<std::size_t>(c.parameter)];
        bool isInt = p.type == AnimatorControllerParameterType::Int;
        float number = isInt ? static_cast<float>(p.i) : p.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = p.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float and rounded to the nearest integer here, so
                // 2.6 compares as 3.
                ok = p.i == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.i != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!ok) return false;
    }
    // All conditions must hold, so a transition with neither conditions nor an exit time can be
    // taken at once.
    return true;
}

// Advances the machine by one step. A step that finds no current state only enters the default
// one, without adding the elapsed time.
void Animator::Evaluate(double deltaSeconds) {
    if (!rt_ || rt_->states.empty()) return;
    Ref<Animator> self(this);
    ++evaluating_;
    struct Unwind {
        Ref<Animator>& self;
        ~Unwind() {
            // A callback may have destroyed the animator, and then its members must not be
            // touched. Otherwise, machines replaced during the run are freed once the outermost
            // evaluation ends, when no loop on the stack still uses them.
            if (!self) return;
            if (--self->evaluating_ == 0) self->retired_.clear();
        }
    } unwind{self};
    auto gen = generation_;
    auto alive = [&] { return self && gen == generation_ && registered_; };
    if (current_ < 0) {
        Enter(rt_->defaultState);
        return;
    }
    const int state = current_;
    auto& s = rt_->states[static_cast<std::size_t>(state)];
    double before = time_;
    // The animator's and the state's speed multiply, and a negative product runs time backwards,
    // but not below zero.
    time_ = std::max(0.0, time_ + deltaSeconds * speed * s.data->speed);
    FireEvents(state, before, time_, false);
    // From here on, `s` and `state` are used only while the same machine is still in this state,
    // so the test is repeated after each callback.
    if (!alive() || current_ != state) return;
    KeyClip(state, time_);
    auto info = InfoFor(state, time_);
    for (std::size_t i = 0; i < s.behaviours.size(); ++i) {
        s.behaviours[i]->OnStateUpdate(*this, info, 0);
        if (!alive() || current_ != state) return;
    }
    auto take = [&](int ti) {
        auto& t = rt_->transitions[static_cast<std::size_t>(ti)];
        // Triggers are consumed before the exit callbacks, so one that a callback sets again
        // survives for a later transition. Those belonging to transitions not taken stay set.
        for (auto& c : t.conditions) {
            auto& p = rt_->parameters[static_cast<std::size_t>(c.parameter)];
            if (p.type == AnimatorControllerParameterType::Trigger) p.b = false;
        }
        int to = t.to;
        Exit(state);
        if (!alive()) return;
        Enter(to);
    };
    // Transitions from any state go before the state's own, and the first whose conditions hold
    // wins. Returning right after it limits an evaluation to one transition.
    for (int ti : rt_->anyTransitions) {
        auto& t = rt_->transitions[static_cast<std::size_t>(ti)];
        if (t.to == state && !t.data->canTransitionToSelf) continue;
        if (ConditionsHold(ti, state)) return take(ti);
    }
    for (int ti : s.transitions) {
        if (ConditionsHold(ti, state)) return take(ti);
    }
}

}  // namespace Engine
