/*
 * Polls a condition in a scheduler routine and reports the outcome through callbacks or a
 * completion source. ExecuteOp is the loop that the others build on: RunOp starts it with a fixed
 * wait of 0.1 seconds, while CreateDefaultWaitConditionTask wraps it in a starter function that
 * CreateWaitConditionTask connects to the source.
 */
#include "src/Shared/Sequencing/AsyncUtil.h"

#include "src/Shared/Utils/QuorvelException.h"

namespace Quorvel::Common::Sequencing {

Engine::CoroutineHandle AsyncUtil::RunOp(Callback onSuccess, Callback onFailure,
                                         Condition completeCondition) {
    return Engine::Timing::RunCoroutine(
        ExecuteOp(std::move(onSuccess), std::move(onFailure), std::move(completeCondition), 0.1f),
        Engine::Segment::Update);
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle after the first wait.
Engine::Task<void> AsyncUtil::ExecuteOp(Callback onSuccess, Callback onFailure, Condition completeCondition,
                                        float waitDuration) {
    if (!completeCondition) {
        if (onFailure) onFailure();
        co_return;
    }
    for (;;) {
        // Testing before waiting lets a condition that already holds succeed without delay. With a
        // wait of 0.1, one that turns true after 0.25 seconds is noticed at about 0.3.
        if (completeCondition()) {
            if (onSuccess) onSuccess();
            co_return;
        }
        co_await Engine::Timing::WaitForSeconds(waitDuration);
    }
}

Engine::TaskCompletionSource<bool> AsyncUtil::CreateWaitConditionTask(const FrameRoutineHandle& handle,
                                                                      Condition completeCondition) {
    Engine::TaskCompletionSource<bool> source;
    // Both callbacks hold copies of the source, which must share one result with the copy returned
    // to the caller. The routine handle that the starter returns is dropped here, so the caller
    // cannot stop the wait through it.
    handle([source]() mutable { source.TrySetResult(true); },
           [source]() mutable {
               source.TrySetException(std::make_exception_ptr(
                   QuorvelException("There was a problem waiting for the completeCondition")));
           },
           std::move(completeCondition));
    return source;
}

Engine::TaskCompletionSource<bool> AsyncUtil::CreateDefaultWaitConditionTask(Condition completeCondition,
                                                                             float waitDuration) {
    return CreateWaitConditionTask(
        [waitDuration](Callback onSuccess, Callback onFailure, Condition condition) {
            return Engine::Timing::RunCoroutine(
                ExecuteOp(std::move(onSuccess), std::move(onFailure), std::move(condition), waitDuration),
                Engine::Segment::Update);
        },
        std::move(completeCondition));
}

}  // namespace Quorvel::Common::Sequencing
