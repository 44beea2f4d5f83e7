#include "engine/core/Runtime.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/Fault.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace Engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

struct Timer {
    Clock clock;
    double due;
    std::function<void()> callback;
};

struct RuntimeState {
    bool running = false;
    RuntimeOptions options;
    // Clocks (seconds).
    double unscaledTime = 0, unscaledDelta = 0, gameTime = 0, gameDelta = 0, realtime = 0;
    double timeScale = 1.0;
    std::int64_t frameCount = 0;
    // The virtual clock is frames / fps from a base, never accumulated, so
    // 150 frames at 60 fps are exactly 2.5 s.
    std::int64_t virtualBaseFrame = 0;
    double virtualBaseTime = 0;
    SteadyClock::time_point startReal{}, lastFrameReal{};
    double lastSlowUpdate = 0;
    // Posted work in order, from `postedHead` on; the list keeps its room
    // (a deque would make and free a block every few posts).
    std::vector<std::function<void()>> posted;
    std::size_t postedHead = 0;
    std::vector<std::function<void()>> nextFrame;
    // Buffers a frame reuses (their capacity stays): the next-frame work
    // being run, the timers falling due.
    std::vector<std::function<void()>> runningNextFrame;
    std::vector<std::pair<double, std::uint64_t>> dueTimers;
    // By id; ids only grow, so appending keeps the list sorted. Its room
    // stays, so a warm timer adds no node of its own.
    std::vector<std::pair<std::uint64_t, Timer>> timers;
    std::uint64_t nextTimerId = 1;
    std::array<Event<>, static_cast<std::size_t>(Phase::Count)> phases;
    Event<> shutdown;
    Runtime::IdleWait idleWait;
    bool hurry = false;  // the next frame starts without waiting for its slot
};

RuntimeState& S() {
    static RuntimeState s;
    return s;
}

double NowOn(Clock c) {
    return c == Clock::Scaled ? S().gameTime : S().realtime;
}

std::vector<std::pair<std::uint64_t, Timer>>::iterator FindTimer(std::uint64_t id) {
    auto& timers = S().timers;
    auto it = std::lower_bound(timers.begin(), timers.end(), id,
                               [](const auto& t, std::uint64_t key) { return t.first < key; });
    return it != timers.end() && it->first == id ? it : timers.end();
}

void FireTimers() {
    auto& s = S();
    if (s.timers.empty()) return;
    // A callback that runs a frame of its own fires timers with a buffer of
    // its own (this one is taken meanwhile).
    std::vector<std::pair<double, std::uint64_t>> due = std::move(s.dueTimers);
    due.clear();
    // Room for every timer at once: the buffer grows only when the timers do.
    due.reserve(std::max<std::size_t>(16, s.timers.size()));
    for (auto& [id, t] : s.timers) {
        if (NowOn(t.clock) + 1e-9 >= t.due) due.emplace_back(t.due, id);
    }
    std::sort(due.begin(), due.end());
    for (auto& [when, id] : due) {
        auto it = FindTimer(id);
        if (it == s.timers.end()) continue;  // cancelled by an earlier callback
        auto cb = std::move(it->second.callback);
        s.timers.erase(it);
        RunGuarded("a timer callback", cb);
    }
    due.clear();
    if (due.capacity() > s.dueTimers.capacity()) s.dueTimers = std::move(due);
}

const char* PhaseName(Phase p) {
    static constexpr const char* kNames[] = {
        "FrameBegin",         "Input",      "Network", "Update",    "UpdateRoutines", "LateUpdate",
        "LateUpdateRoutines", "SlowUpdate", "Render",  "EndOfFrame"};
    return kNames[static_cast<std::size_t>(p)];
}

// A handler that throws is logged and the phase (and the frame) goes on.
void RunPhase(Phase p) {
    S().phases[static_cast<std::size_t>(p)].InvokeCatching([p](std::exception_ptr ex) {
        ReportException(ex, fmt::format("a handler of the frame's {} phase", PhaseName(p)));
    });
    Runtime::DrainPosted();
}

}  // namespace

void Runtime::Init(const RuntimeOptions& options) {
    if (S().running) Shutdown();
    auto& s = S();
    s.options = options;
    s.unscaledTime = s.unscaledDelta = s.gameTime = s.gameDelta = s.realtime = 0;
    s.timeScale = 1.0;
    s.frameCount = 0;
    s.virtualBaseFrame = 0;
    s.virtualBaseTime = 0;
    s.startReal = s.lastFrameReal = SteadyClock::now();
    s.lastSlowUpdate = 0;
    s.posted.clear();
    s.postedHead = 0;
    detail::ReleaseFiredWaits();
    s.nextFrame.clear();
    s.timers.clear();
    quitRequested_ = false;
    s.running = true;
}

void Runtime::Shutdown() {
    auto& s = S();
    if (!s.running) return;
    DestroyAllSpawned();
    s.shutdown.Invoke();
    DestroyAllSpawned();
    s.posted.clear();
    s.postedHead = 0;
    detail::ReleaseFiredWaits();
    s.nextFrame.clear();
    s.timers.clear();
    s.running = false;
}

bool Runtime::IsRunning() {
    return S().running;
}
bool Runtime::UsesVirtualClock() {
    return S().options.virtualClock;
}

void Runtime::RunFrame() {
    auto& s = S();
    // ---- advance the clock
    double dt;
    if (s.options.virtualClock) {
        int fps = s.options.targetFrameRate > 0 ? s.options.targetFrameRate : 60;
        std::int64_t frames = s.frameCount + 1 - s.virtualBaseFrame;
        double now = s.virtualBaseTime + static_cast<double>(frames) / fps;
        dt = now - s.realtime;
        s.realtime = now;
    } else {
        auto nowReal = SteadyClock::now();
        const bool hurry = std::exchange(s.hurry, false);
        if (s.frameCount > 0 && s.options.targetFrameRate > 0 && !hurry) {
            auto frame = std::chrono::duration<double>(1.0 / s.options.targetFrameRate);
            auto target = s.lastFrameReal + std::chrono::duration_cast<SteadyClock::duration>(frame);
            if (nowReal < target) {
                // The idle time serves the network: a reply that arrives
                // before the next frame resumes its coroutine at once.
                if (s.idleWait) {
                    s.idleWait(target);
                } else {
                    std::this_thread::sleep_until(target);
                }
                nowReal = SteadyClock::now();
            }
        }
        s.lastFrameReal = nowReal;
        double now = std::chrono::duration<double>(nowReal - s.startReal).count();
        dt = now - s.realtime;
        s.realtime = now;
    }
    s.hurry = false;
    s.unscaledDelta = std::min(dt, 1.0 / 3.0);  // the engine's maximum delta
    s.unscaledTime += s.unscaledDelta;
    s.gameDelta = s.unscaledDelta * s.timeScale;
    s.gameTime += s.gameDelta;
    ++s.frameCount;

    RunPhase(Phase::FrameBegin);
    RunPhase(Phase::Input);
    RunPhase(Phase::Network);

    // ---- update: next-frame work, timers, then the phase's subscribers
    // The queue swaps with a buffer kept from the frame before, so queueing
    // work allocates no new list every frame.
    std::vector<std::function<void()>> nf = std::move(s.runningNextFrame);
    nf.clear();
    std::swap(nf, s.nextFrame);
    for (auto& w : nf) RunGuarded("work queued for the next frame", w);
    DrainPosted();
    FireTimers();
    DrainPosted();
    RunPhase(Phase::Update);
    RunPhase(Phase::UpdateRoutines);
    RunPhase(Phase::LateUpdate);
    RunPhase(Phase::LateUpdateRoutines);
    if (s.realtime - s.lastSlowUpdate + 1e-9 >= s.options.slowUpdateInterval) {
        s.lastSlowUpdate = s.realtime;
        RunPhase(Phase::SlowUpdate);
    }
    RunPhase(Phase::Render);
    RunPhase(Phase::EndOfFrame);
    // The work that ran (and what it holds) goes at the end of the frame;
    // its buffer serves the next one.
    nf.clear();
    if (nf.capacity() > s.runningNextFrame.capacity()) s.runningNextFrame = std::move(nf);
}

void Runtime::HurryNextFrame() {
    S().hurry = true;
}

bool Runtime::NextFrameHurried() {
    return S().hurry;
}

void Runtime::Post(std::function<void()> work) {
    auto& posted = S().posted;
    if (posted.capacity() == 0) posted.reserve(64);
    posted.push_back(std::move(work));
}

void Runtime::PostNextFrame(std::function<void()> work) {
    S().nextFrame.push_back(std::move(work));
}

void Runtime::DrainPosted() {
    auto& s = S();
    // A bound, so a continuation that re-posts itself forever cannot hang the
    // frame; what is left runs after the next phase. The work may post more
    // (the list may move) or drain the list itself.
    for (int i = 0; i < 1000000 && s.postedHead < s.posted.size(); ++i) {
        auto w = std::move(s.posted[s.postedHead]);
        ++s.postedHead;
        if (s.postedHead == s.posted.size()) {
            s.posted.clear();
            s.postedHead = 0;
        } else if (s.postedHead >= 256 && s.postedHead * 2 >= s.posted.size()) {
            // Work that keeps posting: the run part goes, the rest moves up.
            s.posted.erase(s.posted.begin(), s.posted.begin() + static_cast<std::ptrdiff_t>(s.postedHead));
            s.postedHead = 0;
        }
        RunGuarded("work posted to the main loop", w);
    }
}

std::uint64_t Runtime::AddTimer(Clock clock, double secondsFromNow, std::function<void()> callback) {
    auto& s = S();
    auto id = s.nextTimerId++;
    if (s.timers.capacity() == 0) s.timers.reserve(64);
    s.timers.emplace_back(id, Timer{clock, NowOn(clock) + secondsFromNow, std::move(callback)});
    return id;
}

void Runtime::CancelTimer(std::uint64_t id) {
    auto it = FindTimer(id);
    if (it != S().timers.end()) S().timers.erase(it);
}

Event<>& Runtime::OnPhase(Phase phase) {
    return S().phases[static_cast<std::size_t>(phase)];
}
void Runtime::SetIdleWait(IdleWait wait) {
    S().idleWait = std::move(wait);
}

Event<>& Runtime::OnShutdown() {
    return S().shutdown;
}

void Runtime::SetSlowUpdateInterval(double seconds) {
    S().options.slowUpdateInterval = seconds;
}
double Runtime::SlowUpdateInterval() {
    return S().options.slowUpdateInterval;
}

double Time::GameTime() {
    return S().gameTime;
}
double Time::DeltaTime() {
    return S().gameDelta;
}
double Time::UnscaledTime() {
    return S().unscaledTime;
}
double Time::UnscaledDeltaTime() {
    return S().unscaledDelta;
}
double Time::RealtimeSinceStartup() {
    auto& s = S();
    if (s.options.virtualClock || !s.running) return s.realtime;
    return std::chrono::duration<double>(SteadyClock::now() - s.startReal).count();
}
std::int64_t Time::FrameCount() {
    return S().frameCount;
}
double Time::TimeScale() {
    return S().timeScale;
}
void Time::SetTimeScale(double scale) {
    S().timeScale = std::max(0.0, scale);
}
int Time::TargetFrameRate() {
    return S().options.targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    auto& s = S();
    s.virtualBaseFrame = s.frameCount;
    s.virtualBaseTime = s.realtime;
    s.options.targetFrameRate = fps;
}

}  // namespace Engine
