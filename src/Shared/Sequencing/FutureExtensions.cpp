#include "src/Shared/Sequencing/FutureExtensions.h"

namespace Quorvel::Common::Sequencing::Extensions::Async {

detail::AwaitLink::~AwaitLink() {
    if (!resumed && !detached) Engine::Abandon(promise);
}

FutureAwaiter::~FutureAwaiter() {
    if (auto link = link_.lock()) link->detached = true;
}

bool FutureAwaiter::IsCompleted() const {
    // Complete only while this use is still the object's current one: a
    // completed task keeps IsComplete until it is handed out again.
    Future* f = future.Raw();
    return f && f->UseId() == future.UseId() && f->IsComplete();
}

void FutureAwaiter::Suspend(std::coroutine_handle<> h, Engine::detail::PromiseBase* promise) {
    auto link = std::make_shared<detail::AwaitLink>();
    link->handle = h;
    link->promise = promise;
    link_ = link;
    Future* f = future.Get();
    if (!f || f->HasEnded()) {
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
