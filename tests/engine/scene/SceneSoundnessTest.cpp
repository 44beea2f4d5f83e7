// The frame goes on when something in it fails or tears itself down: a
// throwing callback is logged with its object, a dying object refuses
// changes, a replaced scene stays readable until the frame ends, and a
// routine ends with the object that owns it.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TestHost.h"
#include "engine/core/Timing.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

using namespace Engine;

namespace {

// Collects log lines for as long as it lives and mutes the echo to stderr, since these tests cause
// errors on purpose. The listener captures this object's address, so a capture has to stay where
// it was made. The handle is declared after the lines and is therefore destroyed before them.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogListenerHandle handle;
    LogCapture() {
        Log::SetEchoToStderr(false);
        handle =
            Log::AddListener([this](const LogEntry& e) { lines.emplace_back(e.level, std::string(e.text)); });
    }
    ~LogCapture() { Log::SetEchoToStderr(true); }
    bool Has(LogLevel level, const std::string& part) const {
        for (const auto& [l, t] : lines) {
            if (l == level && t.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // A failure counts whether it was logged as an error or as an exception, so tests need not
    // know which level a particular path uses.
    bool HasError(const std::string& part) const {
        return Has(LogLevel::Error, part) || Has(LogLevel::Exception, part);
    }
};

// A component whose behaviour a test supplies as functions after adding it. An empty slot is
// skipped, and each function receives the hook itself, so it can reach the owning object without
// capturing it.
class Hook : public Component {
public:
    std::function<void(Hook&)> onStart, onUpdate, onEnable, onDestroy, onLate;
    int updates = 0, lates = 0;

protected:
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        if (onStart) onStart(*this);
    }
    void Update() override {
        // Counted before the function runs, so an update that throws is still counted. LateUpdate
        // does the same.
        ++updates;
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        ++lates;
        if (onLate) onLate(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

class Extra : public Component {};

class ThrowsOnEnable : public Component {
protected:
    void OnEnable() override { throw std::runtime_error("enable failed"); }
};

}  // namespace

TEST(SceneSoundnessTest, AThrowingCallbackIsLoggedWithItsObjectAndTheFrameGoesOn) {
    struct ThrowCase {
        const char* name;
        // A pointer to a member selects which of the hook's functions throws, so one loop body
        // covers the three callbacks.
        std::function<void(Hook&)> Hook::*slot;
    };
    const std::vector<ThrowCase> cases = {
        {"Update", &Hook::onUpdate},
        {"Start", &Hook::onStart},
        {"LateUpdate", &Hook::onLate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Host and log are made anew for each case, so the counts start from zero and an error
        // from one case cannot satisfy the checks of the next.
        TestHost host;
        LogCapture log;
        int renders = 0, ends = 0;
        auto r = Runtime::OnPhase(Phase::Render).Add([&] { ++renders; });
        auto e = Runtime::OnPhase(Phase::EndOfFrame).Add([&] { ++ends; });
        auto* bad = GameObject::Create("Faulty Panel")->AddComponent<Hook>();
        // The slot is filled after AddComponent has returned. For the Start case this relies on
        // Start running in a later frame and not during the add.
        bad->*c.slot = [](Hook&) { throw std::runtime_error("broken widget"); };
        auto* good = GameObject::Create("Healthy Panel")->AddComponent<Hook>();
        host.RunFrames(3);
        EXPECT_EQ(good->updates, 3);
        EXPECT_EQ(good->lates, 3);
        EXPECT_EQ(renders, 3);
        EXPECT_EQ(ends, 3);
        // The log has to name the object, carry the exception's text and say which callback
        // failed.
        EXPECT_TRUE(log.HasError("Faulty Panel"));
        EXPECT_TRUE(log.HasError("broken widget"));
        EXPECT_TRUE(log.HasError(c.name));
    }
}

TEST(SceneSoundnessTest, ThrowingEnableHandlerRoutineAndPostedWorkDoNotEndTheFrame) {
    TestHost host;
    LogCapture log;
    int renders = 0;
    auto r = Runtime::OnPhase(Phase::Render).Add([&] { ++renders; });
    // An event handler of a frame phase.
    auto handler = Runtime::OnPhase(Phase::Input).Add([] { throw std::runtime_error("handler failed"); });
    // Posts from inside a phase handler, so the exception leaves the posted function later and not
    // the handler that posted it.
    auto later = Runtime::OnPhase(Phase::Input).Add([&] {
        Runtime::Post([] { throw std::runtime_error("posted failed"); });
    });
    // A component whose OnEnable throws, added inside Update and added to an
    // object that is then activated.
    auto* spawner = GameObject::Create("Spawner")->AddComponent<Hook>();
    // The hook clears its slot first, so one child row is made rather than one for every frame.
    spawner->onUpdate = [](Hook& h) {
        h.onUpdate = nullptr;
        GameObject::Create("Child Row", &h.GetGameObject())->AddComponent<ThrowsOnEnable>();
    };
    auto* enabler = GameObject::Create("Enabler");
    // Switched off before the component is added, so OnEnable waits for the activation below and
    // throws from inside SetActive.
    enabler->SetActive(false);
    auto* enabling = enabler->AddComponent<ThrowsOnEnable>();
    enabler->SetActive(true);
    // A routine and a spawned task that throw after an await.
    Timing::RunCoroutine([]() -> Task<void> {
        co_await Timing::WaitForOneFrame();
        throw std::runtime_error("routine failed");
    }());
    Spawn([]() -> Task<void> {
        co_await NextFrame();
        throw std::runtime_error("spawned failed");
    }());
    auto* good = GameObject::Create("Healthy Panel")->AddComponent<Hook>();
    // Three frames let both routines get past their one-frame wait and throw while there are still
    // frames left to be disturbed.
    host.RunFrames(3);
    EXPECT_EQ(renders, 3);
    EXPECT_EQ(good->updates, 3);
    EXPECT_TRUE(log.HasError("handler failed"));
    EXPECT_TRUE(log.HasError("posted failed"));
    EXPECT_TRUE(log.HasError("enable failed"));
    EXPECT_TRUE(log.HasError("Enabler"));
    EXPECT_TRUE(log.HasError("Child Row"));
    EXPECT_TRUE(log.HasError("routine failed"));
    EXPECT_TRUE(log.HasError("spawned failed"));
    // A throwing OnEnable does not undo the enabling.
    EXPECT_TRUE(enabling->Enabled());
}

TEST(SceneSoundnessTest, AComponentAddedDuringTeardownIsRefused) {
    TestHost host;
    LogCapture log;
    auto* go = GameObject::Create("Closing Dialog");
    auto* a = go->AddComponent<Hook>();
    // Starts as a pointer that is not null and is never followed. Finding null afterwards shows
    // that the hook ran and that the last addition was refused.
    Component* added = reinterpret_cast<Component*>(1);
    a->onDestroy = [&added](Hook& h) {
        // Many additions would reallocate the list the teardown walks.
        for (int i = 0; i < 64; ++i) added = h.GetGameObject().AddComponent<Extra>();
    };
    // Gives the teardown another component besides the one whose hook tries to add more.
    go->AddComponent<Hook>();
    GameObject::Destroy(go);
    host.RunFrames(2);
    EXPECT_EQ(added, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Closing Dialog"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "being destroyed"));
}

TEST(SceneSoundnessTest, AChildCreatedUnderADyingObjectIsRefused) {
    TestHost host;
    LogCapture log;
    auto* go = GameObject::Create("Old List");
    // Not null for the same reason as above: the final check must tell a refused child from a hook
    // that did not run.
    GameObject* child = reinterpret_cast<GameObject*>(1);
    go->AddComponent<Hook>()->onDestroy = [&child](Hook& h) {
        child = GameObject::Create("Late Row", &h.GetGameObject());
    };
    GameObject::Destroy(go);
    host.RunFrames(2);
    EXPECT_EQ(child, nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Old List"));
}

TEST(SceneSoundnessTest, TheReplacedSceneIsFreedAtTheEndOfTheFrame) {
    TestHost host;
    SceneManager::Register("First", [](Scene&) { GameObject::Create("First Root")->AddComponent<Hook>(); });
    SceneManager::Register("Second", [](Scene&) { GameObject::Create("Second Root"); });
    host.Run(SceneManager::LoadSceneAsync("First").Wait());
    Hook* old = GameObject::FindByName("First Root")->GetComponent<Hook>();
    // Goes empty once the component is destroyed, which the plain pointer beside it cannot show.
    Ref<Hook> oldRef = old;
    bool readDuringFrame = false;
    bool destroyedAtEnd = false;
    old->onDestroy = [&](Hook&) { destroyedAtEnd = true; };
    // A component kept across loads holds a pointer taken before the
    // activation in the same frame and reads it after.
    auto* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    auto* watcher = keeper->AddComponent<Hook>();
    std::string seen;
    // Looks once, in the first Render phase that finds the second scene active. In that same frame
    // the old component must still be readable and its OnDestroy must not have run.
    auto late = Runtime::OnPhase(Phase::Render).Add([&] {
        if (readDuringFrame) return;
        if (SceneManager::ActiveScene()->Name() == "Second") {
            readDuringFrame = true;
            seen = old->GetGameObject().Name();  // still valid until the frame ends
            EXPECT_FALSE(destroyedAtEnd);
        }
    });
    (void)watcher;
    auto op = SceneManager::LoadSceneAsync("Second");
    host.RunUntil([&] { return op.IsDone(); });
    // One more frame, so that the end of the frame that switched scenes has certainly passed
    // before the flags are checked.
    host.RunFrames(1);
    EXPECT_TRUE(readDuringFrame);
    EXPECT_EQ(seen, "First Root");
    EXPECT_TRUE(destroyedAtEnd);
    EXPECT_FALSE(oldRef);
}

TEST(SceneSoundnessTest, DestroyingTheOwnerEndsItsRoutines) {
    TestHost host;
    auto* go = GameObject::Create("Countdown");
    auto* hook = go->AddComponent<Hook>();
    int ticks = 0, spawnedTicks = 0;
    // The hook and the counter are parameters and not captures, so they are held in the coroutine
    // itself. The loop has no exit, which leaves the end of its owner as the thing that stops it.
    auto routine = [](Hook& h, int& n) -> Task<void> {
        for (;;) {
            co_await Timing::WaitForSeconds(0.1);
            ++n;
            h.updates += 0;  // touches the owner: freed memory if it ran on
        }
    };
    auto spawned = [](Hook& h, int& n) -> Task<void> {
        for (;;) {
            co_await Delay(50);
            ++n;
            h.lates += 0;
        }
    };
    // The hook is passed twice: once as an argument the routine uses and once as the owner whose
    // life limits it. The spawned task below is tied in the same way.
    auto handle = Timing::RunCoroutine(routine(*hook, ticks), *hook);
    Spawn(spawned(*hook, spawnedTicks), *hook);
    // With a wait of 0.1 seconds the ticks fall near 0.1, 0.2 and 0.3, and a fourth would be due
    // near 0.4. Stopping at 0.35 keeps frame timing from changing the count of 3.
    host.RunFor(0.35);
    EXPECT_EQ(ticks, 3);
    EXPECT_GT(spawnedTicks, 0);
    EXPECT_TRUE(handle.IsRunning());
    GameObject::Destroy(go);
    host.RunFrames(1);
    EXPECT_FALSE(handle.IsRunning());
    // Taken after the destruction. A task still running would add about twenty ticks at 50 ms each
    // during the following second.
    int before = spawnedTicks;
    host.RunFor(1.0);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(spawnedTicks, before);
    EXPECT_EQ(PendingSpawnCount(), 0u);
}

TEST(SceneSoundnessTest, AnOwnerDestroyedByItsOwnRoutineEndsIt) {
    TestHost host;
    auto* go = GameObject::Create("Self Closing");
    auto* hook = go->AddComponent<Hook>();
    int after = 0;
    Spawn(
        [](GameObject* g, int& a) -> Task<void> {
            co_await Delay(100);
            // Destroys the owner from within the routine it owns. The coroutine's own state has to
            // last until the current step suspends, because the next line still uses the parameter
            // it holds.
            GameObject::DestroyImmediate(g);
            ++a;  // the step that destroyed the owner finishes
            // The routine is dropped at this wait. Had it resumed, the counter would read 101
            // instead of 1.
            co_await NextFrame();
            a += 100;
        }(go, after),
        *hook);
    // Well past the delay of 100 ms, so frames remain in which a surviving routine would have
    // continued.
    host.RunFor(0.5);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(PendingSpawnCount(), 0u);
}
