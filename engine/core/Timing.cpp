#include "engine/core/Timing.h"

#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Roots.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

struct Routine;

struct RoutineRoot final : detail::RootContext {
    Routine* routine = nullptr;
    void Finished(detail::PromiseBase& top) override;
    void Abandon() override;
};

struct Routine {
    std::uint64_t id = 0;
    Task<void>::Handle frame;
    Segment segment = Segment::Update;
    std::string tag;
    bool paused = false;
    bool done = false;
    bool executing = false;
    bool killRequested = false;
    // Current Timing wait, if any.
    bool waiting = false;
    Timing::WaitAwaiter::Kind waitKind = Timing::WaitAwaiter::Kind::Frame;
    double due = 0;
    std::int64_t waitTick = 0;
    std::uint64_t waitOther = 0;
    std::coroutine_handle<> resumeAt;
    RoutineRoot root;
};

struct TimingState {
    std::map<std::uint64_t, std::unique_ptr<Routine>> routines;
    std::uint64_t nextId = 1;
    std::int64_t ticks[3] = {0, 0, 0};
    std::vector<Subscription> subs;
    bool hooked = false;
};

TimingState& T() {
    static TimingState t;
    return t;
}

double SegmentNow(Segment s) {
    return s == Segment::SlowUpdate ? Time::RealtimeSinceStartup() : Time::GameTime();
}

void DestroyFrame(Routine& r) {
    if (r.frame) {
        auto f = r.frame;
        r.frame = {};
        f.destroy();
    }
    detail::UnregisterRoot(r.root.rootId);
    r.done = true;
    r.waiting = false;
}

// Steps the routines of one segment whose wait has ended.
void Tick(Segment seg) {
    auto& t = T();
    auto tick = ++t.ticks[static_cast<int>(seg)];
    std::vector<std::uint64_t> ids;
    for (auto& [id, r] : t.routines) {
        if (r->segment == seg) ids.push_back(id);
    }
    for (auto id : ids) {
        auto it = t.routines.find(id);
        if (it == t.routines.end()) continue;
        Routine& r = *it->second;
        if (r.done || r.paused || !r.waiting) continue;
        bool ready = false;
        switch (r.waitKind) {
            case Timing::WaitAwaiter::Kind::Seconds:
                ready = SegmentNow(seg) + 1e-9 >= r.due;
                break;
            case Timing::WaitAwaiter::Kind::Frame:
                ready = tick > r.waitTick;
                break;
            case Timing::WaitAwaiter::Kind::Done:
                ready = !Timing::IsRunning(CoroutineHandle(r.waitOther));
                break;
        }
        if (!ready) continue;
        r.waiting = false;
        auto h = r.resumeAt;
        r.resumeAt = {};
        r.executing = true;
        h.resume();
        // `r` may have finished inside resume; the record stays until below.
        auto again = t.routines.find(id);
        if (again == t.routines.end()) continue;
        again->second->executing = false;
        if (again->second->killRequested && !again->second->done) DestroyFrame(*again->second);
    }
    std::erase_if(t.routines, [](auto& p) { return p.second->done && !p.second->executing; });
}

void Hook() {
    auto& t = T();
    if (t.hooked) return;
    t.hooked = true;
    t.subs.push_back(Runtime::OnPhase(Phase::UpdateRoutines).Add([] { Tick(Segment::Update); }));
    t.subs.push_back(Runtime::OnPhase(Phase::LateUpdateRoutines).Add([] { Tick(Segment::LateUpdate); }));
    t.subs.push_back(Runtime::OnPhase(Phase::SlowUpdate).Add([] { Tick(Segment::SlowUpdate); }));
    t.subs.push_back(Runtime::OnShutdown().Add([] { Timing::KillAllCoroutines(); }));
}

Routine* Find(std::uint64_t id) {
    auto& t = T();
    auto it = t.routines.find(id);
    if (it == t.routines.end() || it->second->done) return nullptr;
    return it->second.get();
}

void RoutineRoot::Finished(detail::PromiseBase& top) {
    auto ex = top.exception;
    auto* r = routine;
    std::string tag = r->tag;
    DestroyFrame(*r);  // the frame is at its final suspend point: safe
    if (ex) detail::ReportUnhandled(ex, tag.empty() ? "a Timing routine" : "Timing routine " + tag);
    if (!r->executing) {
        // Ended by a resumption from outside Timing (a Delay, say).
        auto id = r->id;
        Runtime::Post([id] {
            auto& t = T();
            auto it = t.routines.find(id);
            if (it != t.routines.end() && it->second->done && !it->second->executing) t.routines.erase(it);
        });
    }
}

void RoutineRoot::Abandon() {
    Timing::KillCoroutine(CoroutineHandle(routine->id));
}

}  // namespace

bool CoroutineHandle::IsRunning() const {
    return Timing::IsRunning(*this);
}

CoroutineHandle Timing::RunCoroutine(Task<void> routine, Segment segment, std::string tag) {
    if (!routine.Valid()) return {};
    Hook();
    auto& t = T();
    auto r = std::make_unique<Routine>();
    r->id = t.nextId++;
    r->segment = segment;
    r->tag = std::move(tag);
    r->frame = routine.Release();
    r->root.routine = r.get();
    r->root.rootId = detail::RegisterRoot(&r->root);
    r->frame.promise().root = &r->root;
    auto* raw = r.get();
    auto id = r->id;
    t.routines.emplace(id, std::move(r));
    raw->executing = true;
    raw->frame.resume();
    if (auto it = t.routines.find(id); it != t.routines.end()) {
        it->second->executing = false;
        if (it->second->killRequested && !it->second->done) DestroyFrame(*it->second);
        if (it->second->done) t.routines.erase(it);
    }
    return CoroutineHandle(id);
}

bool Timing::IsRunning(CoroutineHandle h) {
    return Find(h.Id()) != nullptr && !Find(h.Id())->killRequested;
}

bool Timing::IsAliveAndPaused(CoroutineHandle h) {
    auto* r = Find(h.Id());
    return r && r->paused;
}

void Timing::PauseCoroutine(CoroutineHandle h) {
    if (auto* r = Find(h.Id())) r->paused = true;
}

void Timing::ResumeCoroutine(CoroutineHandle h) {
    if (auto* r = Find(h.Id())) r->paused = false;
}

bool Timing::KillCoroutine(CoroutineHandle h) {
    auto* r = Find(h.Id());
    if (!r || r->killRequested) return false;
    if (r->executing) {
        r->killRequested = true;  // torn down when it next suspends
        return true;
    }
    DestroyFrame(*r);
    auto id = h.Id();
    Runtime::Post([id] {
        auto& t = T();
        auto it = t.routines.find(id);
        if (it != t.routines.end() && it->second->done && !it->second->executing) t.routines.erase(it);
    });
    return true;
}

int Timing::KillCoroutines(const std::string& tag) {
    std::vector<std::uint64_t> ids;
    for (auto& [id, r] : T().routines) {
        if (!r->done && r->tag == tag) ids.push_back(id);
    }
    int n = 0;
    for (auto id : ids) n += KillCoroutine(CoroutineHandle(id)) ? 1 : 0;
    return n;
}

int Timing::KillAllCoroutines() {
    std::vector<std::uint64_t> ids;
    for (auto& [id, r] : T().routines) {
        if (!r->done) ids.push_back(id);
    }
    int n = 0;
    for (auto id : ids) n += KillCoroutine(CoroutineHandle(id)) ? 1 : 0;
    return n;
}

std::size_t Timing::RunningCount() {
    std::size_t n = 0;
    for (auto& [id, r] : T().routines) n += (!r->done && !r->killRequested) ? 1 : 0;
    return n;
}

void Timing::SetTimeBetweenSlowUpdateCalls(double seconds) {
    Runtime::SetSlowUpdateInterval(seconds);
}
double Timing::TimeBetweenSlowUpdateCalls() {
    return Runtime::SlowUpdateInterval();
}

Timing::WaitAwaiter Timing::WaitForSeconds(double seconds) {
    return WaitAwaiter(WaitAwaiter::Kind::Seconds, seconds, {});
}
Timing::WaitAwaiter Timing::WaitForOneFrame() {
    return WaitAwaiter(WaitAwaiter::Kind::Frame, 0, {});
}
Timing::WaitAwaiter Timing::WaitUntilDone(CoroutineHandle other) {
    return WaitAwaiter(WaitAwaiter::Kind::Done, 0, other);
}

bool Timing::WaitAwaiter::await_ready() const {
    if (kind_ == Kind::Done) return !Timing::IsRunning(other_);
    return false;
}

void Timing::WaitAwaiter::Suspend(std::coroutine_handle<> h, detail::PromiseBase* p) {
    RoutineRoot* root = nullptr;
    if (p) {
        if (auto* top = p->Top(); top->root) root = dynamic_cast<RoutineRoot*>(top->root);
    }
    if (root) {
        Routine& r = *root->routine;
        routine_ = r.id;
        r.waiting = true;
        r.waitKind = kind_;
        r.due = SegmentNow(r.segment) + seconds_;
        r.waitTick = T().ticks[static_cast<int>(r.segment)];
        r.waitOther = other_.Id();
        r.resumeAt = h;
        return;
    }
    // Outside a routine: behave like a wait on the main loop.
    node_ = std::make_shared<detail::WaitNode>();
    node_->handle = h;
    node_->promise = p;
    std::weak_ptr<detail::WaitNode> weak = node_;
    if (kind_ == Kind::Seconds) {
        fallbackTimer_ = Runtime::AddTimer(Clock::Scaled, seconds_, [weak] {
            if (auto n = weak.lock()) n->Fire(false);
        });
    } else if (kind_ == Kind::Frame) {
        Runtime::PostNextFrame([weak] {
            if (auto n = weak.lock()) n->Fire(false);
        });
    } else {
        auto other = other_;
        // Poll once a frame until the other routine has ended.
        struct Poll {
            static void Schedule(std::weak_ptr<detail::WaitNode> w, CoroutineHandle o) {
                Runtime::PostNextFrame([w, o] {
                    auto n = w.lock();
                    if (!n || n->detached) return;
                    if (!Timing::IsRunning(o)) {
                        n->Fire(false);
                    } else {
                        Schedule(w, o);
                    }
                });
            }
        };
        Poll::Schedule(weak, other);
    }
}

Timing::WaitAwaiter::~WaitAwaiter() {
    if (node_) node_->detached = true;
    if (fallbackTimer_) Runtime::CancelTimer(fallbackTimer_);
    if (routine_) {
        // The chain was destroyed while waiting: forget the resumption point.
        if (auto* r = Find(routine_); r && r->waiting) {
            r->waiting = false;
            r->resumeAt = {};
        }
    }
}

}  // namespace Engine
