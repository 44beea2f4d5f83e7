#include "src/Shared/Sequencing/Future.h"

#include <fmt/format.h>

#include <iterator>
#include <stdexcept>

#include "engine/core/ScratchVector.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Sequencing/TaskLog.h"
#include "src/Shared/Sequencing/Tasks.h"
#include "src/Shared/Utils/QuorvelException.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Sequencing {
namespace {
// The logger of the class, named after its full name.
const std::string& LoggerName() {
    static const auto* name = new std::string(Utils::FullTypeName<Future>());
    return *name;
}

// Slots whose object was deleted, to be given to new objects.
std::vector<std::uint32_t>& FreeSlots() {
    static auto* free = new std::vector<std::uint32_t>();
    return *free;
}

std::uint32_t g_nextListenerId = 0;
}  // namespace

Future::Future(std::source_location where) : callSite(where) {
    auto& slots = detail::TaskSlots();
    auto& free = FreeSlots();
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    detail::TaskSlot& s = slots[slot];
    s.task = this;
    s.valid = false;
    s.ended = true;
    // The uses of this object continue the slot's count, so no reference to
    // a use of the slot's earlier object can name a use of this one.
    useId = s.use;
    // Room for the callbacks and registrations of a busy use, made with the
    // object (which the pool then keeps): a pooled task that takes a role it
    // has not had before (a step of a chain whose task already has callbacks
    // of its own, a composite over several sub-tasks that listens on each
    // one's completion and cancellation) allocates nothing for it.
    lists->start.reserve(1);
    lists->complete.reserve(kCompleteRoom);
    lists->cancel.reserve(kCancelRoom);
    lists->registrations.reserve(kRegistrationRoom);
}

Future::~Future() {
    Tasks::UnsubscribeForceCancel(this);
    detail::TaskSlot& s = Slot();
    s.task = nullptr;
    s.valid = false;
    s.ended = true;
    FreeSlots().push_back(slot);
}

void Future::SetEnded(bool value) {
    ended = value;
    Slot().ended = value;
}

bool Future::Registration::IsOver() const {
    // A use whose callbacks were cleared when it ended (the registration was
    // made while it ran), or a slot that moved on to a later use: no list
    // of the target holds this registration's callback any more.
    const detail::TaskSlot& s = detail::TaskSlots()[targetSlot];
    return !s.task || s.use != targetUse || (s.ended && targetWasRunning);
}

std::uint32_t Future::Register(Future& target) {
    if (++g_nextListenerId == 0) g_nextListenerId = 1;
    const Registration made{target.slot, target.useId, g_nextListenerId, !target.ended};
    // A registration on a task whose use is over is only waiting to be
    // dropped: its entry takes the new one, so a composite that works
    // through many sub-tasks one link at a time keeps as many as run at once.
    auto& regs = lists->registrations;
    for (auto& r : regs) {
        if (r.IsOver()) {
            r = made;
            return made.id;
        }
    }
    regs.push_back(made);
    return made.id;
}

void Future::RemoveListener(std::uint32_t id) {
    std::erase_if(lists->complete, [id](const auto& l) { return l.id == id; });
    std::erase_if(lists->cancel, [id](const auto& l) { return l.id == id; });
    std::erase_if(lists->start, [id](const auto& l) { return l.id == id; });
}

void Future::DropRegistrations() {
    if (lists->registrations.empty()) return;
    auto regs = std::move(lists->registrations);
    lists->registrations.clear();
    for (const auto& r : regs) {
        const detail::TaskSlot& s = detail::TaskSlots()[r.targetSlot];
        if (s.task && s.use == r.targetUse && s.task != this) s.task->RemoveListener(r.id);
    }
    // Keep the buffer for the next use.
    regs.clear();
    lists->registrations = std::move(regs);
}

void Future::SetCallerInfo(std::source_location where) {
    callSite = where;
}

namespace {
std::string MemberNameOf(const std::source_location& site) {
    std::string_view f = site.function_name();
    if (f.empty()) return {};
    // "void ns::Class::Member(args)" -> "Member"
    auto paren = f.find('(');
    std::string_view head = paren == std::string_view::npos ? f : f.substr(0, paren);
    auto colon = head.rfind("::");
    auto space = head.rfind(' ');
    std::size_t start = 0;
    if (colon != std::string_view::npos) start = colon + 2;
    if (space != std::string_view::npos && space + 1 > start) start = space + 1;
    return std::string(head.substr(start));
}
}  // namespace

std::string Future::SourceMemberName() const {
    return MemberNameOf(callSite);
}

std::string Future::LoggingMetaData(std::string_view typeName, const std::source_location& site) {
    return fmt::format("\nType: {}\nMember Name: {}\nFile Path: {} at {}", typeName, MemberNameOf(site),
                       site.file_name(), site.line());
}

std::string Future::GetLoggingMetaData() const {
    return LoggingMetaData(TypeName(), callSite);
}

bool Future::IsVerboseLoggingEnabled() {
    const auto* config = Config::ApplicationConfig::Instance();
    return config && config->IsVerboseLoggingEnabled();
}

void Future::ConditionalLogInfo(std::string_view message) {
    if (IsVerboseLoggingEnabled()) TaskLog::Info(LoggerName(), message);
}

void Future::StartUse() {
    ShouldRecycle = true;
    isComplete = false;
    Slot().complete = false;
    SetEnded(false);
    Tasks::SubscribeForceCancel(this);
}

void Future::Init(Engine::Segment segment) {
    if (TaskRunner::IsRunning(routineHandle)) {
        throw QuorvelException("Attempting to initialize a Future that is currently running.");
    }
    StartUse();
    routineHandle = TaskRunner::Start(this, segment);
}

void Future::SetCancellationToken(Engine::CancellationToken token) {
    cancellationToken = std::move(token);
    CancellationTokenChanged();
}

void Future::SetIsComplete(bool value) {
    if (isComplete == value) return;
    isComplete = value;
    Slot().complete = value;
    TaskRunner::SetStopped(routineHandle, value);
    if (!value || !isValid) return;
    // The callbacks are moved out into the scratch list; the task's list and
    // the scratch each keep their own buffer, so a pooled task's next use
    // takes its listeners without allocating.
    Engine::ScratchVector<Listener<Callback>> callbacks;
    // A scratch buffer takes a task's room on its first use.
    if (callbacks->capacity() < kCompleteRoom) callbacks->reserve(kCompleteRoom);
    callbacks->assign(std::make_move_iterator(lists->complete.begin()),
                      std::make_move_iterator(lists->complete.end()));
    lists->complete.clear();
    Kill();
    for (auto& cb : *callbacks) {
        try {
            cb.fn();
        } catch (const std::exception& ex) {
            TaskLog::Error(LoggerName(), "OnComplete invoke error:" + GetLoggingMetaData(), ex);
            throw;
        }
    }
}

void Future::PrepareScratch() {
    Engine::ScratchVector<Listener<Callback>>::Prepare(kCompleteRoom);
    Engine::ScratchVector<Listener<CancelCallback>>::Prepare(kCancelRoom);
}

bool Future::Runner(std::uint32_t step) {
    if (step == 0) return true;  // nothing runs in the frame the task was made
    if (step == 1 && !BeginStep()) return false;
    return PassStep([this] { MoveNext(); }, [this] { return TimeExecutionLimit(); });
}

bool Future::BeginStep() {
    const std::uint32_t use = useId;
    try {
        Begin();
    } catch (const std::exception& ex) {
        TaskLog::Error(LoggerName(), fmt::format("Begin Task Exception: {} \nTask will be canceled.{}",
                                                 ex.what(), GetLoggingMetaData()));
        if (useId == use) Cancel(false, false);
        return false;
    }
    // A start callback may have ended this use already.
    return useId == use && TaskRunner::IsRunning(routineHandle);
}

bool Future::StepCancelled() {
    // A cancellation is how a scope ends a task: nothing is logged.
    if (!ended) Cancel(false, true);
    return false;
}

bool Future::StepFailed(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Engine::OperationCanceledException&) {
    } catch (const std::exception& ex) {
        TaskLog::Warn(LoggerName(), fmt::format("Task Exception: {} \nTask will be canceled.{}", ex.what(),
                                                GetLoggingMetaData()));
    } catch (...) {
        TaskLog::Warn(LoggerName(),
                      "Task Exception: unknown \nTask will be canceled." + GetLoggingMetaData());
    }
    if (useId == stepUse && !ended) Cancel(false, true);
    return false;
}

void Future::WarnTimeLimit() {
    TaskLog::Warn(LoggerName(),
                  fmt::format("Task exceeding time limit {}.{}", TimeExecutionLimit(), GetLoggingMetaData()));
    timeElapsed = -1;
}

bool Future::CompositeRunner(std::uint32_t step) {
    if (step == 0) return true;
    Begin();
    return false;
}

void Future::MoveNext() {
    throw std::logic_error("Future::MoveNext is not implemented by " + std::string(TypeName()));
}

void Future::RunStartCallbacks() {
    // The callbacks run from a list of their own, moved out rather than
    // copied (a copy of a callback that holds more than a pointer or two
    // allocates): one may add callbacks or end the task meanwhile, and each
    // taken here runs all the same. Afterwards they go back in front of the
    // ones added meanwhile, unless the task's lists were cleared (it ended
    // or began a new use) while they ran.
    Engine::ScratchVector<Listener<Callback>> callbacks;
    callbacks->swap(lists->start);
    const std::uint32_t clears = lists->startClears;
    struct PutBack {
        Future& task;
        std::vector<Listener<Callback>>& taken;
        std::uint32_t clears;
        ~PutBack() {
            if (task.lists->startClears != clears) return;
            auto& added = task.lists->start;
            taken.insert(taken.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
            added.swap(taken);
        }
    } putBack{*this, *callbacks, clears};
    for (auto& cb : *callbacks) {
        try {
            cb.fn();
        } catch (const std::exception& ex) {
            TaskLog::Error(LoggerName(), "OnStart invoke error:" + GetLoggingMetaData(), ex);
            throw;
        }
    }
}

void Future::Begin() {
    if (IsVerboseLoggingEnabled()) ConditionalLogInfo("Task began:" + GetLoggingMetaData());
    RunStartCallbacks();
}

void Future::Cleanup() {
    DropRegistrations();
    timeElapsed = 0;
    lists->complete.clear();
    lists->cancel.clear();
    lists->start.clear();
    ++lists->startClears;
    TaskRunner::Kill(routineHandle);
    routineHandle = {};
    SetCancellationToken({});
}

FutureRef<Future> Future::Pause() {
    if (!isComplete) {
        if (IsVerboseLoggingEnabled()) ConditionalLogInfo("Task paused:" + GetLoggingMetaData());
        TaskRunner::Pause(routineHandle);
    }
    return this;
}

FutureRef<Future> Future::Resume() {
    if (!isComplete) {
        if (IsVerboseLoggingEnabled()) ConditionalLogInfo("Task resume:" + GetLoggingMetaData());
        TaskRunner::Resume(routineHandle);
    }
    return this;
}

void Future::RunCancelCallbacks(bool shouldComplete) {
    Engine::ScratchVector<Listener<CancelCallback>> callbacks;
    if (callbacks->capacity() < kCancelRoom) callbacks->reserve(kCancelRoom);
    callbacks->assign(lists->cancel.begin(), lists->cancel.end());
    for (auto& cb : *callbacks) cb.fn(shouldComplete);
}

void Future::Cancel(bool shouldComplete, bool shouldNotify) {
    if (!isValid) return;
    const std::uint32_t use = useId;
    if (shouldNotify) {
        RunCancelCallbacks(shouldComplete);
        if (useId != use || !isValid) return;  // a listener ended this use
    }
    TaskRunner::Kill(routineHandle);
    if (IsVerboseLoggingEnabled()) ConditionalLogInfo("Task cancelled:" + GetLoggingMetaData());
    if (shouldComplete) {
        SetIsComplete(true);
    } else {
        Kill();
    }
}

void Future::Kill() {
    Cleanup();
    Tasks::UnsubscribeForceCancel(this);
    SetEnded(true);
    if (ShouldRecycle) Tasks::Recycle(this);
}

FutureRef<Future> Future::Then(Callback onComplete) {
    lists->complete.push_back({0, std::move(onComplete)});
    return this;
}

FutureRef<Future> Future::OnCanceled(CancelCallback onCancel) {
    lists->cancel.push_back({0, std::move(onCancel)});
    return this;
}

FutureRef<Future> Future::OnStarted(Callback onStart) {
    lists->start.push_back({0, std::move(onStart)});
    return this;
}

FutureRef<Future> Future::Forget() {
    ShouldRecycle = false;
    return this;
}

void Future::ForceCancel() {
    if (isComplete) return;
    TaskLog::Info(LoggerName(), "Task force cancelled:" + GetLoggingMetaData());
    Cancel(false, false);
}

void Future::ForceCancelForSource(std::string_view filePath) {
    if (filePath == std::string_view(callSite.file_name())) ForceCancel();
}

}  // namespace Quorvel::Common::Sequencing
