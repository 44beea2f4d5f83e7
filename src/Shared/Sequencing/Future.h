#pragma once
// Future: the base of every task of the task engine.
//
// Model. A task is a pooled object that runs one routine on the task runner
// (the Update segment for most tasks, LateUpdate for animator tasks), tells
// its listeners when it starts (OnStarted), completes (Then) or is cancelled
// (OnCanceled), and goes back to the pool when it ends. Tasks are only made
// through the factories of Tasks, which record the call site.
//
// The standard routine: the step at Init only yields, so nothing runs in the
// frame the task was made; the next pass runs Begin() and then, at that pass
// and every pass after, one MoveNext() (after checking the cancellation
// token and the execution time limit) until the task completes.
//
// Order of callbacks in one use: OnStart when it begins; then OnComplete
// (run after the task was cleaned up and, unless forgotten, recycled), or
// OnCancel(shouldComplete) (before clean-up; only with notification), or for
// Cancel(true, true) OnCancel(true) and then OnComplete. Force-cancel runs
// none of them.
//
// References. The factories of Tasks and the chaining operations hand out a
// FutureRef, never a raw pointer: a pooled object may be handed out again
// for a later use, or deleted when the pool is full or flushed. A FutureRef
// names one use through a slot of the task slot table, which is never freed,
// so checking a reference never reads the task object itself:
//   - Get() (and ->, bool) give the object while that use is handed out and
//     not yet recycled; -> on a reference whose use is over throws instead
//     of touching the object;
//   - IsAlive() is true while that use has not ended;
//   - IsCompleted() is true once that use completed, even after the object
//     was recycled or deleted, until a later use of the slot begins.
//
// Listening across tasks. A task that puts a callback on another task (a
// composite on its sub-tasks, a completer on the tasks it wraps) does it
// through ListenOnComplete / ListenOnCancel: the callback checks the
// listening use through its slot before it runs, and the registration is
// removed from the other task when the listening use ends.
//
// Trap: Forget() must follow the factory call: every initialisation sets
// ShouldRecycle again.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Timing.h"
#include "src/Shared/Sequencing/TaskRunner.h"
#include "src/Shared/Utils/InvalidOperationException.h"

namespace Quorvel::Common::Sequencing {

class Tasks;
class Future;
template <typename T = Future>
class FutureRef;

namespace detail {
// The state of one use of a pooled task object, kept outside the object. A
// slot is never freed: when its object is deleted the slot keeps the last
// use's state and is later given to a new object, whose uses continue the
// slot's count, so every reference to an older use reads as over.
struct TaskSlot {
    Future* task = nullptr;
    std::uint32_t use = 0;
    bool valid = false;     // handed out and not yet recycled
    bool ended = true;      // the use is over (completed, cancelled or killed)
    bool complete = false;  // the use completed
};
inline std::vector<TaskSlot>& TaskSlots() {
    // Never destroyed: tasks may be deleted during static destruction.
    static auto* slots = new std::vector<TaskSlot>();
    return *slots;
}
}  // namespace detail

class Future {
    // What every pass of a routine reads comes first, so that it shares the
    // object's first cache line with the vtable pointer.
protected:
    bool isComplete = false;
    float timeElapsed = 0;

private:
    bool isValid = false;
    bool ended = false;
    std::uint32_t useId = 0;
    std::uint32_t stepUse = 0;  // the use whose step runs now
    std::uint32_t slot = 0;

public:
    // Callbacks keep captures of up to 64 bytes (a Ref or two and a few
    // values) in place: registering one on a frame path allocates nothing.
    using Callback = Engine::InlineFunction<void()>;
    using CancelCallback = Engine::InlineFunction<void(bool)>;
    // A callback with the id of its registration (0: added by a user).
    template <typename F>
    struct Listener {
        std::uint32_t id = 0;
        F fn;
    };

    static constexpr float DEFAULT_EXECUTION_TIME_LIMIT = 5.0f;

    explicit Future(std::source_location where = {});
    virtual ~Future();
    Future(const Future&) = delete;
    Future& operator=(const Future&) = delete;

    // Set by a cancellation scope while the task runs in one; a cancelled
    // token ends the task at its next step. None by default, and none again
    // when a use ends.
    const Engine::CancellationToken& CancellationToken() const { return cancellationToken; }
    void SetCancellationToken(Engine::CancellationToken token);
    // Return the task to the pool when it is killed; set by every
    // initialisation, cleared by Forget.
    bool ShouldRecycle = false;

    void SetCallerInfo(std::source_location where);

    bool IsComplete() const { return isComplete; }
    // Setting true runs the completion steps: the task is killed, then the
    // OnComplete callbacks taken before the kill run in order.
    void SetIsComplete(bool value);
    // True from the moment Tasks hands the task out until it is recycled.
    bool IsValid() const { return isValid; }
    // Which use of the pooled object this is; changes on every hand-out.
    std::uint32_t UseId() const { return useId; }
    // The use has ended (completed, cancelled or killed) and the object has
    // not been handed out again.
    bool HasEnded() const { return ended; }

    virtual float TimeExecutionLimit() const { return DEFAULT_EXECUTION_TIME_LIMIT; }
    // One step of the task's routine (see TaskRunner); false ends it.
    virtual bool Runner(std::uint32_t step);
    virtual void MoveNext();
    virtual void Begin();
    virtual void Cleanup();
    virtual FutureRef<Future> Pause();
    virtual FutureRef<Future> Resume();
    virtual void Cancel(bool shouldComplete = false, bool shouldNotify = true);
    virtual void Kill();

    FutureRef<Future> Then(Callback onComplete);
    FutureRef<Future> OnCanceled(CancelCallback onCancel);
    FutureRef<Future> OnStarted(Callback onStart);
    FutureRef<Future> Forget();

    void ForceCancel();
    void ForceCancelForSource(std::string_view filePath);

    std::string GetLoggingMetaData() const;
    // The same text for a task of this type made at this call site (kept by
    // those who may report on a task after it was recycled).
    static std::string LoggingMetaData(std::string_view typeName, const std::source_location& site);
    // The class name shown in log lines: a text that lives as long as the program.
    virtual std::string_view TypeName() const { return "Future"; }
    const std::source_location& CallSite() const { return callSite; }
    std::string_view SourceFile() const { return callSite.file_name(); }
    // The calling member's name, cut out of the call site's function name.
    std::string SourceMemberName() const;
    int SourceLine() const { return static_cast<int>(callSite.line()); }

    // Writes at Info through Future's logger while the application
    // configuration's verbose-logging switch is on.
    static void ConditionalLogInfo(std::string_view message);
    static bool IsVerboseLoggingEnabled();

    RoutineHandle RoutineHandleForTests() const { return routineHandle; }
    std::uint32_t SlotIndex() const { return slot; }
    // Registrations this use holds on other tasks.
    std::size_t ListeningCount() const { return lists->registrations.size(); }
    // Callbacks on this task's lists (for tests of the registrations).
    std::size_t CompleteListenerCount() const { return lists->complete.size(); }
    std::size_t CancelListenerCount() const { return lists->cancel.size(); }

protected:
    // Puts `fn(self)` on `target`'s completion. It runs only while this use is
    // current and has not ended, and is removed from `target` when this use
    // ends. Self is the listening class.
    template <typename Self, typename F>
    void ListenOnComplete(Future& target, F fn) {
        FutureRef<Self> self(static_cast<Self*>(this));
        const std::uint32_t id = Register(target);
        target.lists->complete.push_back({id, [self, fn] {
                                              if (Self* me = self.Live()) fn(*me);
                                          }});
    }
    // Puts `fn(self, shouldComplete)` on `target`'s cancellation, likewise.
    template <typename Self, typename F>
    void ListenOnCancel(Future& target, F fn) {
        FutureRef<Self> self(static_cast<Self*>(this));
        const std::uint32_t id = Register(target);
        target.lists->cancel.push_back({id, [self, fn](bool shouldComplete) {
                                            if (Self* me = self.Live()) fn(*me, shouldComplete);
                                        }});
    }

    // Called by each subclass's own initialisation, never by users.
    void Init(Engine::Segment segment = Engine::Segment::Update);
    // The part of Init that every initialisation shares (CompleterTask has
    // no routine and uses it alone).
    void StartUse();
    void RunStartCallbacks();
    void RunCancelCallbacks(bool shouldComplete);
    // The routine of composites: yield, then Begin and end.
    bool CompositeRunner(std::uint32_t step);
    // The begin step of the standard routine; false when it ended the task.
    bool BeginStep();
    // One pass of the standard routine from its begin pass on, with `moveNext`
    // as the step of work (subclasses pass their own to save a dispatch).
    // `limit` gives TimeExecutionLimit() (likewise, to save a dispatch).
    template <typename TMoveNext, typename TLimit>
    bool PassStep(TMoveNext&& moveNext, TLimit&& limit) {
        if (isComplete) return false;
        if (cancellationToken.IsCancellationRequested()) return StepCancelled();
        if (timeElapsed >= 0) {
            timeElapsed += TaskRunner::FrameTime();
            if (timeElapsed > limit()) WarnTimeLimit();
        }
        stepUse = useId;
        try {
            moveNext();
        } catch (...) {
            return StepFailed(std::current_exception());
        }
        return true;
    }

    // One pass like PassStep, for a routine that keeps its pass state apart
    // from the object (see TaskRunner::SetFastStep): `token` is its copy of
    // the cancellation token, `clock` its execution-time clock, `use` the
    // use its routine runs for. Whether the task completed meanwhile is the
    // runner's to check.
    template <typename TMoveNext>
    [[gnu::always_inline]] bool PassStepOver(const Engine::CancellationToken& token, float& clock, float limit, std::uint32_t use,
                      TMoveNext&& moveNext) {
        if (token.IsCancellationRequested()) return StepCancelled();
        if (clock >= 0) {
            clock += TaskRunner::FrameTime();
            if (clock > limit) {
                WarnTimeLimit();
                clock = -1;
            }
        }
        try {
            moveNext();
        } catch (...) {
            stepUse = use;
            return StepFailed(std::current_exception());
        }
        return true;
    }
    // Called whenever the cancellation token is set (a subclass that keeps a
    // copy of it).
    virtual void CancellationTokenChanged() {}

    RoutineHandle routineHandle;

private:
    Engine::CancellationToken cancellationToken;
    // The callback lists live out of line: a pass never reads them, and the
    // object's later fields (a tween's state) stay close to its start.
    struct Registration {
        std::uint32_t targetSlot;
        std::uint32_t targetUse;
        std::uint32_t id;
        bool targetWasRunning;  // the target's use had not ended when this was made
        bool IsOver() const;
    };
    // The callbacks and registrations a task has room for from its making
    // (a composite listens on each sub-task's completion and cancellation).
    static constexpr std::size_t kCompleteRoom = 4;
    static constexpr std::size_t kCancelRoom = 2;
    static constexpr std::size_t kRegistrationRoom = 16;
    // Gives this thread's scratch lists of callbacks the room of a task's own.
    static void PrepareScratch();
    struct Lists {
        std::vector<Listener<Callback>> start;
        std::vector<Listener<Callback>> complete;
        std::vector<Listener<CancelCallback>> cancel;
        std::vector<Registration> registrations;  // this use's callbacks on other tasks
        std::uint32_t startClears = 0;  // times `start` was emptied (RunStartCallbacks reads it)
    };
    std::unique_ptr<Lists> lists = std::make_unique<Lists>();

protected:
    std::vector<Listener<Callback>>& CompleteList() { return lists->complete; }
    std::source_location callSite;

private:
    [[gnu::cold]] [[gnu::noinline]] bool StepCancelled();
    [[gnu::cold]] [[gnu::noinline]] bool StepFailed(std::exception_ptr error);
    [[gnu::cold]] [[gnu::noinline]] void WarnTimeLimit();

private:
    friend class Tasks;
    template <typename>
    friend class FutureRef;
    std::uint32_t Register(Future& target);
    void DropRegistrations();
    void RemoveListener(std::uint32_t id);
    detail::TaskSlot& Slot() const { return detail::TaskSlots()[slot]; }
    void SetEnded(bool value);

    std::size_t poolTypeId = 0;
    // Place in the list of tasks subscribed to force-cancel.
    Future* forceCancelPrev = nullptr;
    Future* forceCancelNext = nullptr;
    bool forceCancelSubscribed = false;
};

// A reference to one use of a task, checked through the task slot table:
// nothing here reads the task object unless its slot says the use is still
// handed out.
template <typename T>
class FutureRef {
public:
    FutureRef() = default;
    FutureRef(std::nullptr_t) {}  // NOLINT: implicit on purpose
    // The task's current use. Implicit, like a pointer.
    FutureRef(T* task) {  // NOLINT
        if (task) {
            const Future* f = task;
            slot_ = f->slot;
            use_ = f->useId;
        }
    }
    template <typename U>
    requires std::is_convertible_v<U*, T*> FutureRef(const FutureRef<U>& o)  // NOLINT
        : slot_(o.slot_), use_(o.use_) {}

    // The object while this use is handed out (not yet recycled), else null.
    T* Get() const {
        if (use_ == 0) return nullptr;
        const detail::TaskSlot& s = detail::TaskSlots()[slot_];
        return (s.valid && s.use == use_ && s.task) ? static_cast<T*>(s.task) : nullptr;
    }
    // The object while this use is handed out and has not ended, else null.
    T* Live() const {
        if (use_ == 0) return nullptr;
        const detail::TaskSlot& s = detail::TaskSlots()[slot_];
        return (s.valid && !s.ended && s.use == use_ && s.task) ? static_cast<T*>(s.task) : nullptr;
    }
    // This use has not ended.
    bool IsAlive() const { return Live() != nullptr; }
    // This use completed (true even after the object was recycled or deleted,
    // until the slot's next use begins).
    bool IsCompleted() const {
        if (use_ == 0) return false;
        const detail::TaskSlot& s = detail::TaskSlots()[slot_];
        return s.use == use_ && s.complete;
    }
    // Checked access: throws when this use is no longer handed out.
    T* operator->() const {
        T* task = Get();
        if (!task) {
            throw Utils::InvalidOperationException(
                use_ == 0 ? "The task reference is empty." : "The task reference names a use that is over.");
        }
        return task;
    }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return use_ == 0; }
    std::uint32_t UseId() const { return use_; }
    std::uint32_t SlotIndex() const { return slot_; }
    void Reset() { slot_ = use_ = 0; }
    // Both name the same use (or both are empty).
    template <typename U>
    bool SameUse(const FutureRef<U>& o) const {
        return slot_ == o.slot_ && use_ == o.use_;
    }
    template <typename U>
    friend bool operator==(const FutureRef& a, const FutureRef<U>& b) {
        return a.SameUse(b);
    }

private:
    template <typename>
    friend class FutureRef;
    std::uint32_t slot_ = 0;
    std::uint32_t use_ = 0;
};

}  // namespace Quorvel::Common::Sequencing
