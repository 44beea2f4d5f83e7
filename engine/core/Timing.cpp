/*
 * Steps coroutine routines from the runtime's frame phases. StartRoutine files a record in the
 * shared state and runs the first step; an await inside the routine reaches WaitAwaiter::Suspend,
 * which adds a PendingWait to that record, and Tick later finds the waits that are due and resumes
 * them through ResumeRoutine. Finishing, killing and the owner's death all end in DestroyFrame,
 * which frees the chain but leaves the record marked done, to be erased once no resume is using
 * it. A resumed step can start, pause or kill routines, so the code holds ids across resumes and
 * looks records up again.
 */
#include "engine/core/Timing.h"

#include <algorithm>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Roots.h"
#include "engine/core/Runtime.h"

namespace Engine {
namespace {

struct Routine;

// Ties a coroutine chain to its record: Suspend recognises a routine by finding this type at the
// top of the chain, and the two overrides handle the chain's end.
struct RoutineRoot final : detail::RootContext {
    Routine* routine = nullptr;
    void Finished(detail::PromiseBase& top) override;
    void Abandon() override;
};

// One Timing wait of a routine's chain.
struct PendingWait {
    std::uint64_t id = 0;
    Timing::WaitAwaiter::Kind kind = Timing::WaitAwaiter::Kind::Frame;
    // A point on the clock of the routine's segment, read for Seconds waits alone.
    double due = 0;
    // The segment's tick count at the moment of suspension, compared by Frame waits.
    std::int64_t tick = 0;
    std::uint64_t other = 0;
    std::coroutine_handle<> resumeAt;
};

struct Routine {
    std::uint64_t id = 0;
    Task<void>::Handle frame;
    Segment segment = Segment::Update;
    std::string tag;
    bool paused = false;
    // Set once the chain is being destroyed; from then on Find treats the record as gone, even
    // while it is still in the map.
    bool done = false;
    // Timing itself is inside a resume of this routine: the record stays.
    int executing = 0;
    std::vector<PendingWait> waits;
    std::uint64_t nextWaitId = 1;
    RoutineRoot root;
    DeathHook owner;
};

struct TimingState {
    // Ordered by id, so routines are stepped in the order they were started. Records stay at one
    // address, which root.routine relies on.
    std::map<std::uint64_t, std::unique_ptr<Routine>> routines;
    // Starts at 1 because id 0 marks an empty CoroutineHandle.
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

// Erasing is posted because the caller may still be running inside the record, as
// RoutineRoot::Finished is. The conditions are tested again when the post runs, since Tick may
// have erased the record by then.
void PostErase(std::uint64_t id) {
    Runtime::Post([id] {
        auto& t = T();
        auto it = t.routines.find(id);
        if (it != t.routines.end() && it->second->done && it->second->executing == 0) t.routines.erase(it);
    });
}

// Destroys the chain; only while it is suspended (or at its final point).
void DestroyFrame(Routine& r) {
    // Marked done before anything is torn down: destructors in the chain may call back into
    // Timing, and must find this routine already ended.
    r.done = true;
    r.waits.clear();
    r.owner.Reset();
    detail::UnregisterRoot(r.root.rootId);
    if (r.frame) {
        // The member is emptied before destroy, so a nested call cannot destroy the same frame
        // twice.
        auto f = r.frame;
        r.frame = {};
        f.destroy();
    }
}

// Ends a routine: at once when its chain is suspended, else when it next
// suspends.
bool Stop(Routine& r) {
    // A second kill of the same routine returns false, so the Kill methods count it once.
    if (r.done || r.root.stopRequested) return false;
    if (r.root.running) {
        r.root.stopRequested = true;
        return true;
    }
    DestroyFrame(r);
    if (r.executing == 0) PostErase(r.id);
    return true;
}

void ResumeRoutine(std::uint64_t id, std::coroutine_handle<> h) {
    auto& t = T();
    auto it = t.routines.find(id);
    if (it == t.routines.end()) return;
    Routine& r = *it->second;
    // While this count is above zero the record is not erased, so r stays valid after h.resume()
    // even if the routine ends in that step.
    ++r.executing;
    r.root.running = true;
    h.resume();
    // The record outlives the resume (only Tick and posted work erase it).
    --r.executing;
    // Carries out a stop that was requested during the step, now that the chain has suspended.
    if (!r.done && r.root.stopRequested && !r.root.running) DestroyFrame(r);
}

// Steps the routines of one segment whose waits have ended.
void Tick(Segment seg) {
    auto& t = T();
    auto tick = ++t.ticks[static_cast<int>(seg)];
    // The lists of one Tick keep their room from frame to frame; a Tick run
    // from inside another (a routine that runs frames) uses lists of its own.
    thread_local int depth = 0;
    thread_local std::vector<std::uint64_t> keptIds, keptReady;
    std::vector<std::uint64_t> ownIds, ownReady;
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } inTick;
    auto& ids = depth == 1 ? keptIds : ownIds;
    auto& ready = depth == 1 ? keptReady : ownReady;
    // The ids are collected first because the steps below may change the map. A routine started by
    // one of them is not in this list and gets its first look on the next tick.
    ids.clear();
    for (auto& [id, r] : t.routines) {
        if (r->segment == seg && !r->waits.empty()) ids.push_back(id);
    }
    for (auto id : ids) {
        // Ready waits of this routine, in the order they were made; each is
        // looked up again, since resuming one may end the others.
        ready.clear();
        {
            auto it = t.routines.find(id);
            if (it == t.routines.end()) continue;
            Routine& r = *it->second;
            if (r.done || r.paused || r.root.stopRequested) continue;
            for (auto& w : r.waits) {
                bool ok = false;
                switch (w.kind) {
                    case Timing::WaitAwaiter::Kind::Seconds:
                        // The slack absorbs rounding: with due at 10.5, a clock reading of
                        // 10.4999999999 counts as reached.
                        ok = SegmentNow(seg) + 1e-9 >= w.due;
                        break;
                    case Timing::WaitAwaiter::Kind::Frame:
                        ok = tick > w.tick;
                        // A wait made during tick 7 stores 7, and 7 > 7 fails, so it resumes on
                        // tick 8 and not again within the same one.
                        break;
                    case Timing::WaitAwaiter::Kind::Done:
                        // Stepping goes by id, so on one segment routine 5 waiting for routine 3
                        // can resume in the tick that ends 3, while 3 waiting for 5 resumes a tick
                        // later.
                        ok = !Timing::IsRunning(CoroutineHandle(w.other));
                        break;
                }
                if (ok) ready.push_back(w.id);
            }
        }
        for (auto waitId : ready) {
            auto it = t.routines.find(id);
            if (it == t.routines.end()) break;
            Routine& r = *it->second;
            // An earlier wait of this list may have paused or ended the routine. After a pause the
            // remaining waits stay recorded and are tried again once it is resumed.
            if (r.done || r.paused || r.root.stopRequested) break;
            auto w =
                std::find_if(r.waits.begin(), r.waits.end(), [waitId](auto& x) { return x.id == waitId; });
            if (w == r.waits.end()) continue;
            // The handle is copied and the wait erased before resuming, because the resumed code
            // may add waits and so reallocate the vector under w.
            auto h = w->resumeAt;
            r.waits.erase(w);
            ResumeRoutine(id, h);
        }
    }
    // A record whose resume is still on the stack, as when a routine runs frames itself, is left
    // for a later sweep.
    std::erase_if(t.routines, [](auto& p) { return p.second->done && p.second->executing == 0; });
}

// Called for each routine started, but subscribes once. The shutdown subscription kills the
// routines still alive.
void Hook() {
    auto& t = T();
    if (t.hooked) return;
    t.hooked = true;
    t.subs.push_back(Runtime::OnPhase(Phase::UpdateRoutines).Add([] { Tick(Segment::Update); }));
    t.subs.push_back(Runtime::OnPhase(Phase::LateUpdateRoutines).Add([] { Tick(Segment::LateUpdate); }));
    t.subs.push_back(Runtime::OnPhase(Phase::SlowUpdate).Add([] { Tick(Segment::SlowUpdate); }));
    t.subs.push_back(Runtime::OnShutdown().Add([] { Timing::KillAllCoroutines(); }));
}

// Gives null for an ended routine as well as an unknown id. The pointer is good only until the
// record is erased, so callers don't keep it across a resume.
Routine* Find(std::uint64_t id) {
    auto& t = T();
    auto it = t.routines.find(id);
    if (it == t.routines.end() || it->second->done) return nullptr;
    return it->second.get();
}

void RoutineRoot::Finished(detail::PromiseBase& top) {
    // Taken out first: the exception lives in the promise, which DestroyFrame frees along with the
    // frame.
    auto ex = top.exception;
    auto* r = routine;
    std::string tag = r->tag;
    DestroyFrame(*r);  // the frame is at its final suspend point: safe
    if (ex) detail::ReportUnhandled(ex, tag.empty() ? "a Timing routine" : "Timing routine " + tag);
    if (r->executing == 0) PostErase(r->id);  // ended by a resumption from outside Timing
}

void RoutineRoot::Abandon() {
    // Also reached when a stop was requested and the chain has suspended.
    if (routine->done) return;
    // A chain in the middle of a step can't be destroyed, so the stop is left for ResumeRoutine to
    // carry out.
    if (running) {
        stopRequested = true;
        return;
    }
    DestroyFrame(*routine);
    if (routine->executing == 0) PostErase(routine->id);
}

CoroutineHandle StartRoutine(Task<void> routine, Segment segment, std::string tag, const Object* owner) {
    // An empty task or a dead owner yields the empty handle, whose IsRunning is false.
    if (!routine.Valid()) return {};
    if (owner && !owner->IsAlive()) return {};
    Hook();
    auto& t = T();
    auto r = std::make_unique<Routine>();
    r->id = t.nextId++;
    r->segment = segment;
    r->tag = std::move(tag);
    // The record owns the frame from here on, and DestroyFrame is what frees it.
    r->frame = routine.Release();
    r->root.routine = r.get();
    r->root.rootId = detail::RegisterRoot(&r->root);
    r->frame.promise().root = &r->root;
    auto id = r->id;
    if (owner) {
        // Captures the id, not the record, so a late call finds nothing instead of a freed
        // routine.
        r->owner = DeathHook(owner->Control(), [id] {
            if (auto* routine = Find(id)) Stop(*routine);
        });
    }
    auto* raw = t.routines.emplace(id, std::move(r)).first->second.get();
    // The record must be in the map before the first step, since that step may already wait, or
    // kill its own routine.
    ResumeRoutine(id, raw->frame);
    // A routine that ended in its first step is dropped at once; the handle returned below then
    // simply reports that it is not running.
    if (auto it = t.routines.find(id);
        it != t.routines.end() && it->second->done && it->second->executing == 0) {
        t.routines.erase(it);
    }
    return CoroutineHandle(id);
}

}  // namespace

bool CoroutineHandle::IsRunning() const {
    return Timing::IsRunning(*this);
}

CoroutineHandle Timing::RunCoroutine(Task<void> routine, Segment segment, std::string tag) {
    return StartRoutine(std::move(routine), segment, std::move(tag), nullptr);
}

CoroutineHandle Timing::RunCoroutine(Task<void> routine, const Object& owner, Segment segment,
                                     std::string tag) {
    return StartRoutine(std::move(routine), segment, std::move(tag), &owner);
}

bool Timing::IsRunning(CoroutineHandle h) {
    auto* r = Find(h.Id());
    // False as soon as a stop is requested, although the routine's current step may still be
    // executing.
    return r != nullptr && !r->root.stopRequested;
}

bool Timing::IsAliveAndPaused(CoroutineHandle h) {
    auto* r = Find(h.Id());
    return r && r->paused;
}

void Timing::PauseCoroutine(CoroutineHandle h) {
    // Pausing doesn't move due times. A wait due at 12, paused from 11 to 16, is ready on the
    // first tick after the routine is resumed.
    if (auto* r = Find(h.Id())) r->paused = true;
}

void Timing::ResumeCoroutine(CoroutineHandle h) {
    if (auto* r = Find(h.Id())) r->paused = false;
}

bool Timing::KillCoroutine(CoroutineHandle h) {
    auto* r = Find(h.Id());
    return r && Stop(*r);
}

int Timing::KillCoroutines(const std::string& tag) {
    // Killing runs destructors of the chain, which may change the map, so the ids are gathered
    // before the first kill.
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
    // Paused routines count as running; those with a stop pending do not.
    for (auto& [id, r] : T().routines) n += (!r->done && !r->root.stopRequested) ? 1 : 0;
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
    // Waiting for a routine that has ended, or for an empty handle, goes on without suspending.
    // The other kinds do suspend, so even WaitForSeconds(0) gives up the current step.
    if (kind_ == Kind::Done) return !Timing::IsRunning(other_);
    return false;
}

void Timing::WaitAwaiter::Suspend(std::coroutine_handle<> h, detail::PromiseBase* p) {
    RoutineRoot* root = nullptr;
    if (p) {
        // Climbs to the outermost task, so a wait in a nested task is filed under the routine that
        // started the chain.
        if (auto* top = p->Top(); top->root) root = dynamic_cast<RoutineRoot*>(top->root);
    }
    if (root) {
        Routine& r = *root->routine;
        routine_ = r.id;
        waitId_ = r.nextWaitId++;
        PendingWait w;
        w.id = waitId_;
        w.kind = kind_;
        w.due = SegmentNow(r.segment) + seconds_;
        w.tick = T().ticks[static_cast<int>(r.segment)];
        w.other = other_.Id();
        // The handle of the coroutine that awaited, perhaps a nested one: Tick resumes it
        // directly, not the routine's outer frame.
        w.resumeAt = h;
        r.waits.push_back(w);
        return;
    }
    // Outside a routine: behave like a wait on the main loop.
    node_ = std::make_shared<detail::WaitNode>();
    node_->handle = h;
    node_->promise = p;
    // The callbacks hold the node weakly, so one that fires after the awaiter is gone does
    // nothing.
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
        auto& t = T();
        if (auto it = t.routines.find(routine_); it != t.routines.end()) {
            // Tick has already removed a wait it resumed, so this matters when the awaiter dies
            // first, such as when a nested task is destroyed while its routine lives on.
            std::erase_if(it->second->waits, [id = waitId_](auto& w) { return w.id == id; });
        }
    }
}

}  // namespace Engine
