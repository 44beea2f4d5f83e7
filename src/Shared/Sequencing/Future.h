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
// Traps:
//  - A pointer kept after the task ended may name a later use of the same
//    object. Keep a FutureRef (the pointer and the use's id) instead and read
//    it through Get(), which is null once that use is over.
//  - Forget() must follow the factory call: every initialisation sets
//    ShouldRecycle again.

#include <cstdint>
#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Timing.h"
#include "src/Shared/Sequencing/TaskRunner.h"

namespace Quorvel::Common::Sequencing {

class Tasks;

class Future {
public:
    using Callback = std::function<void()>;
    using CancelCallback = std::function<void(bool)>;

    static constexpr float DEFAULT_EXECUTION_TIME_LIMIT = 5.0f;

    explicit Future(std::source_location where = {});
    virtual ~Future();
    Future(const Future&) = delete;
    Future& operator=(const Future&) = delete;

    // Set by a cancellation scope while the task runs in one; a cancelled
    // token ends the task at its next step. None by default.
    Engine::CancellationToken CancellationToken;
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
    virtual Future* Pause();
    virtual Future* Resume();
    virtual void Cancel(bool shouldComplete = false, bool shouldNotify = true);
    virtual void Kill();

    Future* Then(Callback onComplete);
    Future* OnCanceled(CancelCallback onCancel);
    Future* OnStarted(Callback onStart);
    Future* Forget();

    void ForceCancel();
    void ForceCancelForSource(std::string_view filePath);

    std::string GetLoggingMetaData() const;
    // The class name shown in log lines.
    virtual std::string_view TypeName() const { return "Future"; }
    const std::source_location& CallSite() const { return callSite; }
    std::string_view SourceFile() const { return callSite.file_name(); }
    // The calling member's name, cut out of the call site's function name.
    std::string SourceMemberName() const;
    int SourceLine() const { return static_cast<int>(callSite.line()); }

    // Writes at Info through Future's logger while verbose logging is on.
    static void ConditionalLogInfo(std::string_view message);
    static bool IsVerboseLoggingEnabled() { return verboseLogging; }
    // Driven by the verbose-logging switch of the application configuration.
    static void SetVerboseLoggingEnabled(bool enabled) { verboseLogging = enabled; }

    RoutineHandle RoutineHandleForTests() const { return routineHandle; }

protected:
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
        if (CancellationToken.IsCancellationRequested()) return StepCancelled();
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

    RoutineHandle routineHandle;
    std::vector<Callback> OnStart;
    std::vector<Callback> OnComplete;
    std::vector<CancelCallback> OnCancel;
    std::source_location callSite;
    bool isComplete = false;
    float timeElapsed = 0;

private:
    [[gnu::cold]] [[gnu::noinline]] bool StepCancelled();
    [[gnu::cold]] [[gnu::noinline]] bool StepFailed(std::exception_ptr error);
    [[gnu::cold]] [[gnu::noinline]] void WarnTimeLimit();
    std::uint32_t stepUse = 0;  // the use whose step runs now

private:
    friend class Tasks;
    bool isValid = false;
    bool ended = false;
    std::uint32_t useId = 0;
    std::size_t poolTypeId = 0;
    // Place in the list of tasks subscribed to force-cancel.
    Future* forceCancelPrev = nullptr;
    Future* forceCancelNext = nullptr;
    bool forceCancelSubscribed = false;

    static inline bool verboseLogging = false;
};

// A kept reference to one use of a task: Get() is null once that use is over
// (the task was recycled or handed out again).
template <typename T = Future>
class FutureRef {
public:
    FutureRef() = default;
    FutureRef(T* task) : task_(task), useId_(task ? task->UseId() : 0) {}  // NOLINT: implicit on purpose
    T* Get() const { return (task_ && task_->IsValid() && task_->UseId() == useId_) ? task_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // The object, whatever use it is in now (for identity checks only).
    T* Raw() const { return task_; }
    std::uint32_t UseId() const { return useId_; }
    void Reset() { task_ = nullptr; }

private:
    T* task_ = nullptr;
    std::uint32_t useId_ = 0;
};

}  // namespace Quorvel::Common::Sequencing
