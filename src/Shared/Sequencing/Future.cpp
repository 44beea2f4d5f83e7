#include "src/Shared/Sequencing/Future.h"

#include <fmt/format.h>

#include <stdexcept>

#include "src/Shared/QuorvelException.h"
#include "src/Shared/Sequencing/TaskLog.h"
#include "src/Shared/Sequencing/Tasks.h"

namespace Quorvel::Common::Sequencing {
namespace {
constexpr std::string_view kLogger = "Future";
}

Future::Future(std::source_location where) : callSite(where) {}

Future::~Future() {
    Tasks::UnsubscribeForceCancel(this);
}

void Future::SetCallerInfo(std::source_location where) {
    callSite = where;
}

std::string Future::SourceMemberName() const {
    std::string_view f = callSite.function_name();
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

std::string Future::GetLoggingMetaData() const {
    return fmt::format("\nType: {}\nMember Name: {}\nFile Path: {} at {}", TypeName(), SourceMemberName(),
                       callSite.file_name(), callSite.line());
}

void Future::ConditionalLogInfo(std::string_view message) {
    if (verboseLogging) TaskLog::Info(kLogger, message);
}

void Future::StartUse() {
    ShouldRecycle = true;
    isComplete = false;
    ended = false;
    Tasks::SubscribeForceCancel(this);
}

void Future::Init(Engine::Segment segment) {
    if (TaskRunner::IsRunning(routineHandle)) {
        throw QuorvelException("Attempting to initialize a Future that is currently running.");
    }
    StartUse();
    routineHandle = TaskRunner::Start(this, segment);
}

void Future::SetIsComplete(bool value) {
    if (isComplete == value) return;
    isComplete = value;
    if (!value || !isValid) return;
    std::vector<Callback> callbacks = std::move(OnComplete);
    OnComplete.clear();
    Kill();
    for (auto& cb : callbacks) {
        try {
            cb();
        } catch (const std::exception& ex) {
            TaskLog::Error(kLogger, "OnComplete invoke error:" + GetLoggingMetaData(), ex);
            throw;
        }
    }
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
        TaskLog::Error(kLogger, fmt::format("Begin Task Exception: {} \nTask will be canceled.{}", ex.what(),
                                            GetLoggingMetaData()));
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
        TaskLog::Warn(kLogger, fmt::format("Task Exception: {} \nTask will be canceled.{}", ex.what(),
                                           GetLoggingMetaData()));
    } catch (...) {
        TaskLog::Warn(kLogger, "Task Exception: unknown \nTask will be canceled." + GetLoggingMetaData());
    }
    if (useId == stepUse && !ended) Cancel(false, true);
    return false;
}

void Future::WarnTimeLimit() {
    TaskLog::Warn(kLogger,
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
    // A copy: a callback may add callbacks or end the task.
    std::vector<Callback> callbacks = OnStart;
    for (auto& cb : callbacks) {
        try {
            cb();
        } catch (const std::exception& ex) {
            TaskLog::Error(kLogger, "OnStart invoke error:" + GetLoggingMetaData(), ex);
            throw;
        }
    }
}

void Future::Begin() {
    if (verboseLogging) ConditionalLogInfo("Task began:" + GetLoggingMetaData());
    RunStartCallbacks();
}

void Future::Cleanup() {
    timeElapsed = 0;
    OnComplete.clear();
    OnCancel.clear();
    OnStart.clear();
    TaskRunner::Kill(routineHandle);
    routineHandle = {};
    CancellationToken = {};
}

Future* Future::Pause() {
    if (!isComplete) {
        if (verboseLogging) ConditionalLogInfo("Task paused:" + GetLoggingMetaData());
        TaskRunner::Pause(routineHandle);
    }
    return this;
}

Future* Future::Resume() {
    if (!isComplete) {
        if (verboseLogging) ConditionalLogInfo("Task resume:" + GetLoggingMetaData());
        TaskRunner::Resume(routineHandle);
    }
    return this;
}

void Future::RunCancelCallbacks(bool shouldComplete) {
    std::vector<CancelCallback> callbacks = OnCancel;
    for (auto& cb : callbacks) cb(shouldComplete);
}

void Future::Cancel(bool shouldComplete, bool shouldNotify) {
    if (!isValid) return;
    const std::uint32_t use = useId;
    if (shouldNotify) {
        RunCancelCallbacks(shouldComplete);
        if (useId != use || !isValid) return;  // a listener ended this use
    }
    TaskRunner::Kill(routineHandle);
    if (verboseLogging) ConditionalLogInfo("Task cancelled:" + GetLoggingMetaData());
    if (shouldComplete) {
        SetIsComplete(true);
    } else {
        Kill();
    }
}

void Future::Kill() {
    Cleanup();
    Tasks::UnsubscribeForceCancel(this);
    ended = true;
    if (ShouldRecycle) Tasks::Recycle(this);
}

Future* Future::Then(Callback onComplete) {
    OnComplete.push_back(std::move(onComplete));
    return this;
}

Future* Future::OnCanceled(CancelCallback onCancel) {
    OnCancel.push_back(std::move(onCancel));
    return this;
}

Future* Future::OnStarted(Callback onStart) {
    OnStart.push_back(std::move(onStart));
    return this;
}

Future* Future::Forget() {
    ShouldRecycle = false;
    return this;
}

void Future::ForceCancel() {
    if (isComplete) return;
    TaskLog::Info(kLogger, "Task force cancelled:" + GetLoggingMetaData());
    Cancel(false, false);
}

void Future::ForceCancelForSource(std::string_view filePath) {
    if (filePath == std::string_view(callSite.file_name())) ForceCancel();
}

}  // namespace Quorvel::Common::Sequencing
