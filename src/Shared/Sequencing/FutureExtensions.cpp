#include "src/Shared/Sequencing/FutureExtensions.h"

#include <fmt/format.h>

#include "src/Shared/Sequencing/TaskLog.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Sequencing::Extensions::Async {

namespace {
const std::string& LoggerName() {
    static const auto* name = new std::string(Utils::FullTypeName<FutureAwaiter>());
    return *name;
}

// The chain's root, as far as the awaiting coroutine knows it.
std::string DescribeChain(Engine::detail::PromiseBase* promise) {
    if (!promise) return "a coroutine that is not an engine task";
    Engine::detail::PromiseBase* top = promise->Top();
    if (!top->root) return "a task chain without a root";
    return fmt::format("the task chain of root #{}", top->root->rootId);
}
}  // namespace

detail::AwaitLink::~AwaitLink() {
    if (resumed || detached) return;
    TaskLog::Warn(LoggerName(), fmt::format("The awaited task ended without completing; destroying {}, "
                                            "awaiting at {}:{}.{}",
                                            DescribeChain(promise), awaitFile, awaitLine,
                                            hasAwaited ? Future::LoggingMetaData(awaitedType, awaitedSite)
                                                       : std::string()));
    Engine::Abandon(promise);
}

FutureAwaiter::~FutureAwaiter() {
    if (auto link = link_.lock()) link->detached = true;
}

bool FutureAwaiter::IsCompleted() const {
    // Read from the task's slot: the object itself may have been recycled
    // and deleted.
    return future.IsCompleted();
}

void FutureAwaiter::Suspend(std::coroutine_handle<> h, Engine::detail::PromiseBase* promise) {
    auto link = Engine::detail::MakePooled<detail::AwaitLink>();
    link->handle = h;
    link->promise = promise;
    link_ = link;
    Future* f = future.Live();
    if (f) {
        link->hasAwaited = true;
        link->awaitedType = f->TypeName();
        link->awaitedSite = f->CallSite();
    }
    link->awaitFile = where_.file_name();
    link->awaitLine = where_.line();
    if (!f) {
        // The use is over without completing (or the object moved on to
        // another use): this await can never resume. The link's release
        // abandons the coroutine.
        return;
    }
    f->Then([link] {
        if (link->detached || link->resumed) return;
        link->resumed = true;
        link->handle.resume();
    });
}

}  // namespace Quorvel::Common::Sequencing::Extensions::Async
