/*
 * Runs an Animator through counted frames and checks which state it is in, what its clips wrote
 * and which events and callbacks came out. The fixture registers a behaviour factory and property
 * bindings by name, and controllers, loaded by key or built in code, refer to those names. Probe
 * behaviours append text with a frame number to one shared list, which tests compare with text
 * built from a start frame. Parameters are set first and a frame is run afterwards, because state
 * changes happen during the host's frames. Expected numbers rest on sixty frames to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"

using namespace Engine;

namespace {

// Behaviours are built by a registered factory from JSON settings, which carry no list of the
// test's own, so they write here instead. The fixture's constructor empties it, which keeps one
// test's notes out of the next.
std::vector<std::string> g_notes;

// Stamps a note with the current frame, for example "Run:enter@12". The fixture's F builds the
// same text from a given frame, so the two formats must stay alike or the comparisons fail.
std::string At(const std::string& what) {
    return what + "@" + std::to_string(Time::FrameCount());
}

// Notes enter, exit and the first update at which one cycle has played.
class StateProbe : public StateMachineBehaviour {
public:
    explicit StateProbe(std::string label) : label_(std::move(label)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
        // A state can be entered more than once, and without this reset a later visit could not
        // note its end if an earlier one had.
        finished_ = false;
        g_notes.push_back(At(label_ + ":enter"));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
        // The flag limits the note to one per visit, since normalizedTime keeps growing past 1 and
        // the condition would hold on later updates too.
        if (!finished_ && info.normalizedTime >= 1.0f) {
            finished_ = true;
            g_notes.push_back(At(label_ + ":finished"));
        }
    }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override {
        g_notes.push_back(At(label_ + ":exit"));
    }

private:
    std::string label_;
    bool finished_ = false;
};

// A component of the test's own whose properties clips key through the
// registry, as the UI layer's will.
class Dial : public Component {
public:
    float value = 0;
    Color tint = Color::White();
    std::string sprite;
};

struct AnimatorFixture : ::testing::Test {
    TestHost host;
    AnimatorFixture() {
        g_notes.clear();
        // A controller asks for the behaviour by this name and supplies the settings object. at()
        // throws when "label" is missing, so a probe cannot be made without one.
        StateMachineBehaviour::Register("Testing.StateProbe", [](const boost::json::object& s) {
            return std::make_unique<StateProbe>(std::string(s.at("label").as_string()));
        });
        // The two strings are what a CurveBinding names as component and property. The value type
        // must suit the kind of curve keyed on it: a float, a colour, and a string for a sprite.
        PropertyBindings::Register<Dial, float>(
            "Dial", "value", [](const Dial& d) { return d.value; }, [](Dial& d, float v) { d.value = v; });
        PropertyBindings::Register<Dial, Color>(
            "Dial", "tint", [](const Dial& d) { return d.tint; }, [](Dial& d, Color v) { d.tint = v; });
        PropertyBindings::Register<Dial, std::string>(
            "Dial", "sprite", [](const Dial& d) { return d.sprite; },
            [](Dial& d, std::string v) { d.sprite = v; });
    }
    std::string F(const std::string& what, std::int64_t frame) { return what + "@" + std::to_string(frame); }
};

AnimationEvent Ev(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(function);
    return e;
}

AnimatorState St(std::string name, std::string clip = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    return s;
}

AnimatorTransition Tr(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    // Read before the move below, which leaves the string's content unspecified. An empty from
    // marks a transition open from any state, as in Tr("", "Hurt", ...).
    t.fromAnyState = from.empty();
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    return t;
}

AnimationClip Clip(std::string name, float length, bool loop) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    return c;
}

// Wraps a clip in a minimal controller that plays it. The map key, the state's clip reference and
// the clip's own name are the same string, so the lookup succeeds. No default state is named, and
// playback begins in the lone state.
std::shared_ptr<AnimatorController> OneState(AnimationClip clip) {
    auto c = std::make_shared<AnimatorController>();
    c->clips[clip.name] = clip;
    c->states.push_back(St("Only", clip.name));
    return c;
}

}  // namespace

// Counted from the start frame, Idle is entered on 1, Run on 11 through the trigger, Done on 41
// after Run's thirty-frame cycle, and Idle again on 62 through Back. Notes are compared in order
// as well as by frame, so a late or swapped callback fails the test.
TEST_F(AnimatorFixture, ThreeStatesFromAssetsReachEachStateAtTheExpectedFrame) {
    auto* hero = GameObject::Create("Hero");
    auto* icon = GameObject::Create("Icon", hero);
    auto* animator = hero->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetControllerKey("Testing/Animators/ThreeStates"));
    // Taken before the frames below run, so expected frames are offsets from it and do not depend
    // on how far the host has already counted.
    const auto f0 = Time::FrameCount();

    host.RunFrames(10);
    // The trigger is set twice before any transition: it fires one.
    animator->SetTrigger("Go");
    // Name and hash reach the same parameter, so this sets one trigger a second time.
    animator->SetTrigger(Animator::StringToHash("Go"));
    host.RunFrames(1);
    // The exit comes before the enter on the same frame. No "Idle:finished" appears, because Idle
    // has played ten frames of a cycle that takes sixty.
    EXPECT_EQ(g_notes, (std::vector<std::string>{F("Idle:enter", f0 + 1), F("Idle:exit", f0 + 11),
                                                 F("Run:enter", f0 + 11)}));
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Run"));
    EXPECT_TRUE(info.IsName("Run"));
    EXPECT_FLOAT_EQ(info.length, 0.5f);

    host.RunFrames(15);  // a quarter second into Run
    info = animator->GetCurrentAnimatorStateInfo(0);
    // Fifteen frames are 0.25 s of a 0.5 s clip, which gives 0.5. The icon is therefore halfway to
    // the (10, 20) it reaches at the end.
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-5);
    EXPECT_NEAR(icon->GetTransform().LocalPosition().x, 5.0f, 1e-4);
    EXPECT_NEAR(icon->GetTransform().LocalPosition().y, 10.0f, 1e-4);
    EXPECT_FALSE(icon->ActiveSelf());  // the active key at 0.25 holds false

    g_notes.clear();
    host.RunFrames(15);  // one cycle of Run: exit time 1 leads to Done in the same frame
    // The update that reaches the end is delivered before the exit, so "finished" is noted
    // although the state is left on the same frame.
    EXPECT_EQ(g_notes, (std::vector<std::string>{F("Run:finished", f0 + 41), F("Run:exit", f0 + 41),
                                                 F("Done:enter", f0 + 41)}));
    // Leaving Run on the frame its cycle completes must still write the last keys, or the icon
    // would rest short of its end position.
    EXPECT_EQ(icon->GetTransform().LocalPosition(), Vector3(10, 20, 0));
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("Done"));

    g_notes.clear();
    host.RunFrames(20);
    // Done was entered on 41 and finishes fifteen frames later, on 56. The frames up to 61 add no
    // exit, so the state waits for Back.
    EXPECT_EQ(g_notes, (std::vector<std::string>{F("Done:finished", f0 + 56)}));
    animator->SetBool("Back", true);
    // Back is picked up on 62. The sixty frames after it take Idle to exactly one cycle, on 122.
    host.RunFrames(1);
    host.RunFrames(60);
    // Back in Idle, the consumed trigger does not lead to Run again.
    EXPECT_EQ(g_notes, (std::vector<std::string>{F("Done:finished", f0 + 56), F("Done:exit", f0 + 62),
                                                 F("Idle:enter", f0 + 62), F("Idle:finished", f0 + 122)}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f,
                1e-5);  // keeps counting cycles
}

// No frame is run here: parameters have their defaults and take new values as soon as the
// controller is set. Level is written by hash and read by name, Weight the other way round, which
// ties both forms to the same values.
TEST_F(AnimatorFixture, ParametersByNameAndHashWithDefaultsAndReset) {
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetControllerKey("Testing/Animators/ThreeStates"));
    EXPECT_EQ(animator->GetInteger("Level"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Weight"), 0.5f);
    animator->SetInteger(Animator::StringToHash("Level"), 7);
    animator->SetFloat("Weight", 2.5f);
    animator->SetBool("Back", true);
    EXPECT_EQ(animator->GetInteger("Level"), 7);
    EXPECT_FLOAT_EQ(animator->GetFloat(Animator::StringToHash("Weight")), 2.5f);
    EXPECT_TRUE(animator->GetBool("Back"));
    EXPECT_TRUE(animator->HasParameter(Animator::StringToHash("Go")));
    EXPECT_FALSE(animator->HasParameter(Animator::StringToHash("Nope")));
    EXPECT_EQ(animator->Parameters().size(), 4u);

    std::vector<std::string> warnings;
    auto listener = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.emplace_back(e.text);
    });
    animator->SetBool("Nope", true);
    animator->SetFloat("Level", 1.0f);  // an int parameter
    // The rejected write leaves the earlier 7 in place; 1.0 is not converted to an integer.
    EXPECT_EQ(animator->GetInteger("Level"), 7);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("'Nope' does not exist"), std::string::npos);
    EXPECT_NE(warnings[1].find("is not a float"), std::string::npos);

    // Values return to the controller's defaults, such as 2 and 0.5, and not to zero.
    animator->ResetParameters();
    EXPECT_EQ(animator->GetInteger("Level"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Weight"), 0.5f);
    EXPECT_FALSE(animator->GetBool("Back"));
}

TEST_F(AnimatorFixture, StringToHashIsFnv1a) {
    // The expected values lie above the largest int, so they are written unsigned and cast. The
    // hash keeps the same 32 bits in a signed type and comes out negative here.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xE40C292Cu));
    EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int>(0xBF9CF968u));
    EXPECT_NE(Animator::StringToHash("AnimateIn"), Animator::StringToHash("AnimateOut"));
}

TEST_F(AnimatorFixture, EventsFireOncePerLoopAtTheirTime) {
    auto clip = Clip("Spin", 0.5f, true);
    auto tick = Ev(0.25f, "Tick");
    tick.floatParameter = 1.5f;
    tick.intParameter = 3;
    tick.stringParameter = "t";
    clip.events.push_back(tick);
    // Added after Tick although it comes earlier in the clip, so the events are not listed in time
    // order.
    clip.events.push_back(Ev(0.0f, "Top"));
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    animator->SetController(OneState(clip));
    std::vector<std::string> fired;
    animator->SetEventHandler("Tick", [&](const AnimationEvent& e) {
        EXPECT_FLOAT_EQ(e.floatParameter, 1.5f);
        EXPECT_EQ(e.intParameter, 3);
        EXPECT_EQ(e.stringParameter, "t");
        fired.push_back(At("Tick"));
    });
    animator->SetEventHandler("Top", [&](const AnimationEvent&) { fired.push_back(At("Top")); });
    const auto f0 = Time::FrameCount();
    // The frame that enters the state plays time 0, so Top fires on 1. Tick follows 0.25 s later
    // on 16, and Top on 31 marks the wrap into the next loop. The sixty-first frame just reaches
    // the third start, which is why Top ends the list.
    host.RunFrames(61);  // entry, then two whole loops of 30 frames
    EXPECT_EQ(fired, (std::vector<std::string>{F("Top", f0 + 1), F("Tick", f0 + 16), F("Top", f0 + 31),
                                               F("Tick", f0 + 46), F("Top", f0 + 61)}));
}

TEST_F(AnimatorFixture, AStepLongerThanALoopFiresTheEventForEveryLoopPassed) {
    auto clip = Clip("Fast", 0.1f, true);
    clip.events.push_back(Ev(0.05f, "Tick"));
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    animator->SetController(OneState(clip));
    int ticks = 0;
    animator->AnimationEventFired().Add([&](const AnimationEvent&) { ++ticks; }).Release();
    // Enters the state at time 0, before the event's 0.05, so the count is still zero when the
    // long step begins.
    host.RunFrames(1);
    animator->speed = 30;  // one frame is half a second: five loops
    host.RunFrames(1);
    // The step passes 0.05, 0.15, 0.25, 0.35 and 0.45. Comparing just the wrapped time before and
    // after would miss them, as both lie at the start of a loop.
    EXPECT_EQ(ticks, 5);
}

TEST_F(AnimatorFixture, ClipsKeyRegisteredPropertiesWithEachInterpolation) {
    auto clip = Clip("Tint", 1.0f, false);
    // An empty path means the animator's own object, while "Child/Leaf" below walks down by object
    // names.
    CurveBinding value{"", "Dial", "value", {}};
    value.curve.kind = PropertyKind::Float;
    value.curve.interpolation = CurveInterpolation::Smooth;
    value.curve.keys = {{0, 0.0f}, {1, 10.0f}};
    CurveBinding tint{"", "Dial", "tint", {}};
    tint.curve.kind = PropertyKind::Color;
    tint.curve.keys = {{0, Color(0, 0, 0, 0)}, {1, Color(1, 1, 1, 1)}};
    CurveBinding sprite{"", "Dial", "sprite", {}};
    sprite.curve.kind = PropertyKind::Sprite;
    // Strings cannot be blended, so the value steps: "a" holds until 0.5 and "b" takes over from
    // there.
    sprite.curve.keys = {{0, std::string("a")}, {0.5f, std::string("b")}};
    CurveBinding rotation{"Child/Leaf", "Transform", "localRotation", {}};
    rotation.curve.interpolation = CurveInterpolation::Constant;
    rotation.curve.keys = {{0, 0.0f}, {0.5f, 90.0f}};
    CurveBinding scale{"", "Transform", "localScale", {}};  // a vector2 curve on a vector3 property
    scale.curve.kind = PropertyKind::Vector2;
    scale.curve.keys = {{0, Vector2(1, 1)}, {1, Vector2(3, 5)}};
    clip.curves = {value, tint, sprite, rotation, scale};

    auto* go = GameObject::Create("A");
    auto* leaf = GameObject::Create("Leaf", GameObject::Create("Child", go));
    auto* dial = go->AddComponent<Dial>();
    go->AddComponent<Animator>()->SetController(OneState(clip));
    // One frame enters the state at time 0, and the other fifteen move it on by 0.25 s.
    host.RunFrames(1 + 15);  // a quarter second
    // Smooth easing is t * t * (3 - 2t). At 0.25 that is 0.15625, so the value is 1.5625 where a
    // straight line would give 2.5.
    EXPECT_NEAR(dial->value, 10.0f * (0.25f * 0.25f * (3 - 2 * 0.25f)), 1e-4);
    EXPECT_NEAR(dial->tint.a, 0.25f, 1e-5);
    EXPECT_EQ(dial->sprite, "a");
    EXPECT_FLOAT_EQ(leaf->GetTransform().LocalRotation(), 0.0f);
    // A quarter of the way from 1 to 5 is 1 + 4 * 0.25 = 2.
    EXPECT_NEAR(go->GetTransform().LocalScale().y, 2.0f, 1e-4);
    // The vector2 keys have no third part, and the property has zero there.
    EXPECT_FLOAT_EQ(go->GetTransform().LocalScale().z, 0.0f);
    host.RunFrames(60);  // past the end: a clip that does not loop holds its last keys
    EXPECT_FLOAT_EQ(dial->value, 10.0f);
    EXPECT_EQ(dial->sprite, "b");
    EXPECT_FLOAT_EQ(leaf->GetTransform().LocalRotation(), 90.0f);
    EXPECT_EQ(go->GetTransform().LocalScale(), Vector3(3, 5, 0));
}

TEST_F(AnimatorFixture, UnresolvedCurvesWarnOnceAndTheRestStillPlays) {
    auto clip = Clip("Broken", 1.0f, true);
    CurveBinding missingObject{"Nowhere", "Transform", "localRotation", {}};
    missingObject.curve.keys = {{0, 0.0f}, {1, 1.0f}};
    CurveBinding missingBinding{"", "Transform", "wobble", {}};
    missingBinding.curve.keys = {{0, 0.0f}, {1, 1.0f}};
    CurveBinding wrongKind{"", "Transform", "localRotation", {}};
    // The property exists but holds a float, which sets this curve apart from the missing binding
    // above.
    wrongKind.curve.kind = PropertyKind::Bool;
    wrongKind.curve.keys = {{0, true}};
    CurveBinding good{"", "Transform", "localPosition.x", {}};
    good.curve.keys = {{0, 0.0f}, {1, 60.0f}};
    // The good curve stands last, so giving up at the first curve that cannot be bound would leave
    // the position unmoved.
    clip.curves = {missingObject, missingBinding, wrongKind, good};
    std::vector<std::string> warnings;
    auto listener = Log::AddListener([&](const LogEntry& e) {
        if (e.level == LogLevel::Warning) warnings.emplace_back(e.text);
    });
    auto* go = GameObject::Create("A");
    go->AddComponent<Animator>()->SetController(OneState(clip));
    host.RunFrames(31);
    EXPECT_NEAR(go->GetTransform().LocalPosition().x, 30.0f, 1e-3);
    // Thirty-one frames have played, so three warnings mean one per bad curve and not one per
    // frame. Their order follows the clip's curve list.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("is not an object under the animator"), std::string::npos);
    EXPECT_NE(warnings[1].find("has no registered property binding"), std::string::npos);
    EXPECT_NE(warnings[2].find("with bool values, but it is a float"), std::string::npos);
}

TEST_F(AnimatorFixture, AnyStateTransitionsAndConditionModes) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Count", AnimatorControllerParameterType::Int},
                     {"Heat", AnimatorControllerParameterType::Float},
                     {"Hurt", AnimatorControllerParameterType::Trigger}};
    // These states have no clips, so the moves between them come from conditions alone.
    c->states = {St("Calm"), St("Busy"), St("Hot"), St("Hurt")};
    auto toBusy = Tr("Calm", "Busy", {{"Count", AnimatorConditionMode::Greater, 2}});
    // Both conditions must hold. Count is already 3 when Busy is entered, but Heat has not been
    // raised yet, and that keeps the animator in Busy until the test sets it.
    auto toHot =
        Tr("Busy", "Hot",
           {{"Heat", AnimatorConditionMode::Greater, 0.5f}, {"Count", AnimatorConditionMode::Equals, 3}});
    auto backToCalm = Tr("Hot", "Calm", {{"Count", AnimatorConditionMode::NotEqual, 3}});
    auto hurt = Tr("", "Hurt", {{"Hurt", AnimatorConditionMode::If, 0}});
    auto recover = Tr("Hurt", "Calm", {{"Heat", AnimatorConditionMode::Less, 0}});
    c->transitions = {toBusy, toHot, backToCalm, hurt, recover};
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    animator->SetController(c);
    auto is = [&](const char* s) { return animator->GetCurrentAnimatorStateInfo(0).IsName(s); };
    host.RunFrames(2);
    EXPECT_TRUE(is("Calm"));
    animator->SetInteger("Count", 3);
    host.RunFrames(1);
    EXPECT_TRUE(is("Busy"));
    animator->SetFloat("Heat", 0.75f);
    host.RunFrames(1);
    EXPECT_TRUE(is("Hot"));
    // A Count of 4 opens Hot to Calm and also satisfies Calm to Busy, since 4 > 2. Calm is still
    // what is seen after the frame, so the second transition is not chained onto the first.
    animator->SetInteger("Count", 4);
    host.RunFrames(1);
    EXPECT_TRUE(is("Calm"));
    // With Count at 4, Calm to Busy is open as well and stands earlier in the list. Landing in
    // Hurt means the any-state transition goes before the state's own.
    animator->SetTrigger("Hurt");
    host.RunFrames(1);
    EXPECT_TRUE(is("Hurt"));
    host.RunFrames(5);  // any-state transitions do not re-enter their own target
    EXPECT_TRUE(is("Hurt"));
    // Recovery needs Heat below 0, and the 0.75 left from before kept it closed.
    animator->SetFloat("Heat", -1);
    host.RunFrames(1);
    EXPECT_TRUE(is("Calm"));
}

TEST_F(AnimatorFixture, DisablingResetsToTheDefaultStateAndParameters) {
    auto* go = GameObject::Create("Hero");
    GameObject::Create("Icon", go);
    auto* animator = go->AddComponent<Animator>();
    ASSERT_TRUE(animator->SetControllerKey("Testing/Animators/ThreeStates"));
    host.RunFrames(2);
    animator->SetTrigger("Go");
    // Left set so that the reset has a changed value to undo.
    animator->SetBool("Back", true);
    host.RunFrames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));
    go->SetActive(false);
    host.RunFrames(3);
    EXPECT_FALSE(animator->GetBool("Back"));
    // Cleared while the object is inactive, so the list then holds just the notes made after it is
    // switched on again.
    g_notes.clear();
    go->SetActive(true);
    host.RunFrames(1);
    EXPECT_EQ(g_notes.size(), 1u);
    // A match at position 0 means the note starts with this text; the frame number behind it is
    // left open.
    EXPECT_EQ(g_notes[0].rfind("Idle:enter", 0), 0u);
}

TEST_F(AnimatorFixture, BehavioursAreMadePerAnimator) {
    auto* a = GameObject::Create("A")->AddComponent<Animator>();
    auto* b = GameObject::Create("B")->AddComponent<Animator>();
    ASSERT_TRUE(a->SetControllerKey("Testing/Animators/ThreeStates"));
    ASSERT_TRUE(b->SetControllerKey("Testing/Animators/ThreeStates"));
    EXPECT_EQ(a->Controller(), b->Controller());  // the loaded data is shared
    // No frame has run, so behaviours exist from the moment the controller is set. They must
    // differ between animators because a probe keeps its own finished_ flag, which one animator
    // would otherwise change for the other.
    ASSERT_NE(a->GetBehaviour<StateProbe>(), nullptr);
    EXPECT_NE(a->GetBehaviour<StateProbe>(), b->GetBehaviour<StateProbe>());
}

TEST_F(AnimatorFixture, InvalidControllersAreRejectedWithTheFault) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Each entry pairs a text with a fragment of the message expected for it. Transitions from A
    // to A have a valid target, so the parameter is what fails. In the localScale curve the first
    // key has three numbers, and the later key is held to that. An empty key list is treated like
    // a missing one.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"states": []})", "has no states"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "two states are named \"A\""},
        {R"({"states": [{"name": "A", "clip": "X"}]})", "unknown clip \"X\""},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "default state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})",
         "leads to an unknown state"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
             "conditions": [{"parameter": "P", "mode": "if"}]}]})",
         "unknown parameter \"P\""},
        {R"({"parameters": [{"name": "P", "type": "float"}], "states": [{"name": "A"}],
             "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "P", "mode": "if"}]}]})",
         "does not fit the parameter's type"},
        {R"({"parameters": [{"name": "P", "type": "colour"}], "states": [{"name": "A"}]})",
         "unknown parameter type"},
        {R"({"clips": {"C": {"curves": [{"component": "Transform", "property": "localScale",
             "keys": [{"time": 0, "value": [1, 2, 3]}, {"time": 1, "value": 4}]}]}},
             "states": [{"name": "A", "clip": "C"}]})",
         "3 numbers were expected"},
        {R"({"clips": {"C": {"curves": [{"component": "Transform", "property": "x", "keys": []}]}},
             "states": [{"name": "A", "clip": "C"}]})",
         "needs \"keys\""},
    };
    for (auto& c : cases) {
        try {
            AnimatorController::FromJson(c.json);
            // Reached when no exception was thrown. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const AnimatorControllerError& ex) {
            EXPECT_NE(std::string(ex.what()).find(c.fault), std::string::npos) << ex.what();
        }
    }
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    // A missing key gives false, not an exception, and leaves the animator without a controller.
    EXPECT_FALSE(animator->SetControllerKey("Testing/Animators/Missing"));
    EXPECT_EQ(animator->Controller(), nullptr);
}

TEST_F(AnimatorFixture, ABehaviourMaySwapTheControllerWhileItRuns) {
    struct Swapper : StateMachineBehaviour {
        std::shared_ptr<AnimatorController> next;
        std::string label = "swapper";
        void OnStateUpdate(Animator& a, const AnimatorStateInfo&, int) override {
            // The swap drops the old controller's behaviours, including this object, whose method
            // is still running. Reading the member label afterwards needs the object to outlive
            // the call.
            a.SetController(next);
            g_notes.push_back(label);  // still alive after the swap
        }
    };
    StateMachineBehaviour::Register("Testing.Swapper", [](const boost::json::object&) {
        auto s = std::make_unique<Swapper>();
        // The next controller has no behaviours, so the swap happens once and three frames leave a
        // single note.
        s->next = OneState(Clip("Other", 1, true));
        return s;
    });
    auto c = OneState(Clip("First", 1, true));
    c->states[0].behaviours.push_back({"Testing.Swapper", {}});
    auto* animator = GameObject::Create("A")->AddComponent<Animator>();
    animator->SetController(c);
    host.RunFrames(3);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"swapper"}));
    EXPECT_EQ(animator->GetBehaviour<Swapper>(), nullptr);
}
