/*
 * Drives the scene runtime one frame at a time and compares the callbacks it raises with the exact
 * order expected. Probe components append "id:callback" strings to a list owned by the fixture and
 * reached through g_events, so one vector shows how the callbacks of several objects interleave.
 * Tests clear that list just before the step they check, which makes each expected list cover that
 * step alone. The last test uses no fixture: it starts and stops Runtime itself on the real clock
 * and counts calls to the idle wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Templates.h"

using namespace Engine;

namespace {

// Borrowed pointer to the running fixture's list. It is null outside a fixture, and Note then
// records nothing.
std::vector<std::string>* g_events = nullptr;

class Probe : public Component {
public:
    explicit Probe(std::string id) : id_(std::move(id)) {}
    // Runs once, after the next "update" is noted; set it again to run it in a later frame.
    std::function<void()> onUpdate;

protected:
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override {
        Note("update");
        if (onUpdate) {
            // Moved out and nulled before the call, so a callback that assigns a new onUpdate
            // keeps it for the next frame. The explicit null is needed because a moved-from
            // std::function has an unspecified value.
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f();
        }
    }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }

private:
    void Note(const char* what) {
        if (g_events) g_events->push_back(id_ + ":" + what);
    }
    std::string id_;
};

// The destructor body runs before the members are destroyed, and events is destroyed before host.
// Clearing g_events there stops a probe callback raised during the host's teardown from writing
// into a vector that is already gone.
struct SceneFixture : ::testing::Test {
    TestHost host;
    std::vector<std::string> events;
    SceneFixture() { g_events = &events; }
    ~SceneFixture() override { g_events = nullptr; }
};

}  // namespace

TEST_F(SceneFixture, LifecycleOrderForObjectsCreatedDuringAFrame) {
    // Awake and OnEnable run inside AddComponent, before any frame; Start is left for the frame
    // that follows.
    auto* a = GameObject::Create("a")->AddComponent<Probe>("a");
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable"}));
    events.clear();
    a->onUpdate = [] { GameObject::Create("b")->AddComponent<Probe>("b"); };
    host.RunFrames(1);
    // b is created inside a's Update: it wakes at once, but its Start and
    // first Update wait for the next frame, and it gets no LateUpdate now.
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "a:update", "b:awake", "b:enable", "a:late"}));
    events.clear();
    host.RunFrames(1);
    // b's pending Start comes ahead of a's Update, although a is the older object. The creating
    // callback was used up in the frame before, so no second b appears.
    EXPECT_EQ(events, (std::vector<std::string>{"b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(SceneFixture, InactiveParentDefersAwakeAndDisablesChildren) {
    auto* parent = GameObject::Create("p");
    // Switched off before the child exists, so the child's component never sees an active
    // hierarchy until the parent is switched on.
    parent->SetActive(false);
    auto* child = GameObject::Create("c", parent);
    child->AddComponent<Probe>("c");
    EXPECT_TRUE(events.empty());
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c:awake", "c:enable"}));
    events.clear();
    parent->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"c:disable"}));
    // ActiveSelf is the object's own flag, ActiveInHierarchy also takes its ancestors into
    // account; only the parent's flag was changed here.
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(SceneFixture, RefIsNullAfterDestroyAtTheEndOfTheFrame) {
    auto* go = GameObject::Create("victim");
    auto* probe = go->AddComponent<Probe>("v");
    GameObject::Create("child", go)->AddComponent<Probe>("child");
    Ref<GameObject> ref(go);
    Ref<Probe> probeRef(probe);
    host.RunFrames(1);
    events.clear();
    // Only requests the destruction: both probes still get their Update and LateUpdate in the next
    // frame, as the list below shows. After that frame the raw pointers go and probe dangle, and
    // only the Refs may be asked.
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the frame ends
    host.RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(ref.Get(), nullptr);
    // Children are torn down before their parent; disable before destroy.
    EXPECT_EQ(events, (std::vector<std::string>{"v:update", "child:update", "v:late", "child:late",
                                                "child:disable", "child:destroy", "v:disable", "v:destroy"}));
    EXPECT_EQ(GameObject::FindByName("victim"), nullptr);
}

TEST_F(SceneFixture, HierarchyQueriesAndSiblingOrder) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    auto* c = GameObject::Create("c", b);
    c->AddComponent<Probe>("c");
    // The path is relative to root and leaves out root's own name.
    EXPECT_EQ(root->Find("b/c"), c);
    EXPECT_EQ(root->Find("b/x"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Probe>(), c->GetComponent<Probe>());
    // The search starts at the object itself, so c's own Transform is found before b's.
    EXPECT_EQ(c->GetComponentInParent<Transform>(), &c->GetTransform());
    // The order was a, b; putting b at index 0 shifts a from 0 to 1.
    b->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    c->SetParent(a);
    EXPECT_EQ(a->ChildCount(), 1);
    EXPECT_EQ(b->ChildCount(), 0);
    // A cycle is refused.
    Log::SetEchoToStderr(false);
    // The chain is now root, a, c, so hanging root under c would close a loop. Root must stay
    // without a parent.
    root->SetParent(c);
    Log::SetEchoToStderr(true);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Probe>(), c->GetComponent<Probe>());
}

TEST_F(SceneFixture, WorldTransformsCompose) {
    auto* parent = GameObject::Create("p");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    parent->GetTransform().SetLocalRotation(90);
    auto* child = GameObject::Create("c", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves by 10 to (10, 2). The comparison has a tolerance because a
    // quarter turn is not exact in floating point.
    auto w = child->GetTransform().Position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    auto back = parent->GetTransform().InverseTransformPoint(w);
    EXPECT_NEAR(back.x, 1, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST_F(SceneFixture, SceneActivationIsHeldAtNinetyPercentUntilAllowed) {
    std::vector<std::string> logged;
    Log::SetEchoToStderr(false);
    auto sub = Log::AddListener([&](const LogEntry& e) { logged.emplace_back(e.text); });
    SceneManager::Register("First",
                           [](Scene&) { GameObject::Create("first")->AddComponent<Probe>("first"); });
    SceneManager::Register("Second",
                           [](Scene&) { GameObject::Create("second")->AddComponent<Probe>("second"); });
    auto keep = GameObject::Create("kept");
    keep->AddComponent<Probe>("kept");
    // Marks the object to outlive scene changes; it must still be found after Second has replaced
    // First.
    GameObject::DontDestroyOnLoad(keep);

    auto op = SceneManager::LoadSceneAsync("First");
    op.SetAllowSceneActivation(false);
    // One frame is enough to build the scene; with activation held, progress then stops at 0.9
    // however many frames follow.
    host.RunFrames(1);
    EXPECT_FLOAT_EQ(op.Progress(), 0.9f);
    host.RunFrames(5);
    EXPECT_FALSE(op.IsDone());
    EXPECT_EQ(GameObject::FindByName("first"), nullptr);  // built, not awake
    // Drops what "kept" noted during the held frames. The first entry after this shows that the
    // new scene wakes before the kept probe's Update in the same frame.
    events.clear();
    op.SetAllowSceneActivation(true);
    host.RunFrames(1);
    EXPECT_TRUE(op.IsDone());
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "First");
    EXPECT_NE(GameObject::FindByName("first"), nullptr);
    EXPECT_EQ(events.front(), "first:awake");

    auto second = SceneManager::LoadSceneAsync("Second");
    // Without a hold a load takes two frames, one to build and one to activate.
    host.RunFrames(2);
    EXPECT_TRUE(second.IsDone());
    EXPECT_EQ(GameObject::FindByName("first"), nullptr);
    EXPECT_NE(GameObject::FindByName("kept"), nullptr);
    Log::SetEchoToStderr(true);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Scene activated: First"), logged.end());
    EXPECT_NE(std::find(logged.begin(), logged.end(), "Scene activated: Second"), logged.end());
}

TEST_F(SceneFixture, FailingBuilderLeavesTheCurrentSceneUntouched) {
    Log::SetEchoToStderr(false);
    SceneManager::Register("Good", [](Scene&) { GameObject::Create("good"); });
    SceneManager::Register("Bad", [](Scene&) {
        // Created before the throw on purpose: the test can then show that a half-built scene is
        // discarded along with the failed load.
        GameObject::Create("half");
        throw std::runtime_error("broken layout");
    });
    host.Run(SceneManager::LoadSceneAsync("Good").Wait());
    auto bad = SceneManager::LoadSceneAsync("Bad");
    host.Run(bad.Wait());
    EXPECT_TRUE(bad.Failed());
    // The message of the builder's exception becomes the operation's error text.
    EXPECT_EQ(bad.Error(), "broken layout");
    EXPECT_EQ(SceneManager::ActiveScene()->Name(), "Good");
    EXPECT_NE(GameObject::FindByName("good"), nullptr);
    EXPECT_EQ(GameObject::FindByName("half"), nullptr);
    // A name that was never registered fails at once, with no frame run in between.
    auto unknown = SceneManager::LoadSceneAsync("Nowhere");
    EXPECT_TRUE(unknown.Failed());
    Log::SetEchoToStderr(true);
}

TEST_F(SceneFixture, TemplatesBuildFreshTreesAndPauseReachesComponents) {
    // The function runs for each Instantiate call, so two calls give two separate trees under the
    // same holder.
    Templates::Register("Card", [](GameObject* parent) {
        auto* go = GameObject::Create("Card", parent);
        go->AddComponent<Probe>("card");
        return go;
    });
    auto* holder = GameObject::Create("holder");
    auto* one = Templates::Instantiate("Card", holder);
    auto* two = Templates::Instantiate("Card", holder);
    EXPECT_NE(one, two);
    EXPECT_EQ(holder->ChildCount(), 2);
    Log::SetEchoToStderr(false);
    EXPECT_EQ(Templates::Instantiate("Missing"), nullptr);
    Log::SetEchoToStderr(true);
    events.clear();
    // Delivered during the call: no frame runs before the check, and each of the two cards notes
    // it once.
    SceneManager::SendApplicationPause(true);
    EXPECT_EQ(events, (std::vector<std::string>{"card:pause", "card:pause"}));
    Templates::Clear();
}

namespace {

// On the real clock the frames that build and activate a scene start as soon
// as the frame before ends: none waits for its slot in the idle wait, and the
// frames after the load are paced again. Counted in idle waits, not time.
TEST(SceneLoadPacing, TheFramesOfALoadDoNotWaitForTheirSlot) {
    RuntimeOptions options;
    options.virtualClock = false;
    // Five frames a second gives each frame a slot of 200 ms. These near-empty frames end long
    // before that, so a paced frame has time left to wait.
    options.targetFrameRate = 5;
    Runtime::Init(options);
    int waits = 0;
    // Returns at once: the count is what is tested, not the wait.
    Runtime::SetIdleWait([&](std::chrono::steady_clock::time_point) { ++waits; });
    SceneManager::Register("Paced", [](Scene&) { GameObject::Create("paced"); });
    SceneManager::Register("Held", [](Scene&) { GameObject::Create("held"); });
    Runtime::RunFrame();  // the first frame never waits
    Runtime::RunFrame();
    // An assertion rather than an expectation, since the zero counts below would prove nothing if
    // ordinary frames did not wait either.
    ASSERT_EQ(waits, 1) << "an ordinary frame waits for its slot";

    waits = 0;
    auto op = SceneManager::LoadSceneAsync("Paced");
    Runtime::RunFrame();  // built
    Runtime::RunFrame();  // activated
    ASSERT_TRUE(op.IsDone());
    EXPECT_EQ(waits, 0);
    Runtime::RunFrame();
    EXPECT_EQ(waits, 1) << "once the scene is in, frames are paced again";

    // A load held back from activation waits paced meanwhile.
    waits = 0;
    auto held = SceneManager::LoadSceneAsync("Held");
    held.SetAllowSceneActivation(false);
    // Four frames: the first builds without waiting, the other three are held and wait once each.
    for (int i = 0; i < 4; ++i) Runtime::RunFrame();
    EXPECT_FALSE(held.IsDone());
    EXPECT_EQ(waits, 3) << "the building frame does not wait, the held ones do";
    held.SetAllowSceneActivation(true);
    // Reset after activation is allowed and before the frame runs, so the count covers only the
    // activating frame.
    waits = 0;
    Runtime::RunFrame();
    EXPECT_TRUE(held.IsDone());
    EXPECT_EQ(waits, 0) << "allowing activation starts the activating frame at once, as a load's frames";
    Runtime::RunFrame();
    EXPECT_EQ(waits, 1) << "and the frame after it is paced again";
    // Allowing what is already allowed (or done) hurries nothing.
    held.SetAllowSceneActivation(true);
    Runtime::RunFrame();
    EXPECT_EQ(waits, 2);

    SceneManager::Reset();
    // The installed callback refers to the local counter, so it has to be removed before this
    // function returns.
    Runtime::SetIdleWait(nullptr);
    Runtime::Shutdown();
}

}  // namespace
