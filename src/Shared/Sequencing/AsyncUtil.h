#pragma once
// AsyncUtil: turns a polled condition into an awaitable bool result.
//
//     bool ok = co_await AsyncUtil::CreateDefaultWaitConditionTask([&] { return ready; }, 1.0f);
//
// The condition is tested at once, then after every wait of `waitDuration`
// seconds on the frame scheduler's Update segment, until it holds. The result
// is true, or a failure when there is no condition; it is never false.
// Nothing times the wait out or cancels it.

#include <functional>

#include "engine/core/Task.h"
#include "engine/core/Timing.h"

namespace Quorvel::Common::Sequencing {

class AsyncUtil {
public:
    using Callback = std::function<void()>;
    using Condition = std::function<bool()>;
    // Starts a routine that waits for the condition and returns its handle.
    using FrameRoutineHandle = std::function<Engine::CoroutineHandle(Callback onSuccess, Callback onFailure,
                                                                     Condition completeCondition)>;

    static Engine::CoroutineHandle RunOp(Callback onSuccess, Callback onFailure, Condition completeCondition);
    static Engine::Task<void> ExecuteOp(Callback onSuccess, Callback onFailure, Condition completeCondition,
                                        float waitDuration = 0.1f);
    static Engine::TaskCompletionSource<bool> CreateWaitConditionTask(const FrameRoutineHandle& handle,
                                                                      Condition completeCondition);
    static Engine::TaskCompletionSource<bool> CreateDefaultWaitConditionTask(Condition completeCondition,
                                                                             float waitDuration = 0.1f);
};

}  // namespace Quorvel::Common::Sequencing
