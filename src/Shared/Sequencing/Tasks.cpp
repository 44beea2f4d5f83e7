/*
 * Makes the engine's tasks from per-class pools, takes them back, and cancels subscribed ones as a
 * group. A factory obtains a task through Get and then usually sets it up with Init or InitWith;
 * HandOut gives the task a new use id, valid flags and empty callback lists. Recycle clears the
 * valid flag and puts the task into the queue of its type id, or leaves it to TaskRunner for
 * deletion when that queue is full or gone. Tasks subscribed for force-cancel form a linked list
 * of their own, which the two kill calls and Shutdown walk.
 */
#include "src/Shared/Sequencing/Tasks.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "src/Shared/Sequencing/TaskLog.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Sequencing {
namespace {

// The string is allocated once and never freed, so the name stays readable even while other static
// objects are being destroyed.
const std::string& LoggerName() {
    static const auto* name = new std::string(Utils::FullTypeName<Tasks>());
    return *name;
}

// One queue of idle tasks per concrete class; none for a class not handed
// out since the last flush.
std::vector<std::optional<std::vector<Future*>>>& Queues() {
    // Indexed by type id. An entry without a queue differs from one with an empty queue: Recycle
    // keeps a task in the second case and has it deleted in the first.
    static std::vector<std::optional<std::vector<Future*>>> queues;
    return queues;
}

std::size_t g_nextTypeId = 0;

}  // namespace

// Gives the turn from one angle to another in degrees, above -180 and up to 180. fmod keeps the
// sign and leaves a value between -360 and 360, so one correction is enough. From 350 to 10 the
// difference is -340, which becomes 20; from 180 to 0 it is -180, which becomes 180, so a half
// turn goes the positive way.
float Tasks::ShortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d <= -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// Ids count up from 0 without gaps, which lets them index the queues directly. Each call uses one
// up, so a class has to keep its id for its tasks to share a queue.
std::size_t Tasks::NextTypeId() {
    return g_nextTypeId++;
}

// HandOut calls this for every task, so the shutdown handler is in place from the first one on.
// The flag keeps later calls from adding the handler again.
void Tasks::Hook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    // Completions and cancellations nest (a sub-task's completion completes
    // its parent): each depth borrows a scratch list of its own.
    Future::PrepareScratch();
    Engine::Runtime::OnShutdown().Add([] { Shutdown(); }).Release();
}

namespace {
// The idle queue of a class, made on its first use.
std::vector<Future*>& QueueOf(std::size_t type) {
    // A reference returned from here holds until the outer vector grows or the queue is flushed,
    // so take it afresh for each use.
    auto& queues = Queues();
    // Growing for type 5 with three entries present adds entries 3, 4 and 5. Only 5 gets a queue
    // below; 3 and 4 stay without one until their own first use.
    if (type >= queues.size()) queues.resize(type + 1);
    auto& queue = queues[type];
    if (!queue) {
        // The queue never holds more than a pool's worth: room for it now.
        queue.emplace();
        queue->reserve(Tasks::POOL_SIZE_PER_CLASS);
    }
    return *queue;
}

}  // namespace

// Returns null when no task of the class is idle. A task taken from here is still marked as
// recycled until HandOut makes it valid again.
Future* Tasks::TakeIdle(std::size_t type) {
    auto& queue = QueueOf(type);
    if (queue.empty()) return nullptr;
    // The one recycled last: its lists have the room of the latest uses,
    // and it is likeliest still in the cache.
    Future* task = queue.back();
    queue.pop_back();
    return task;
}

// Looks the queue up without QueueOf, because merely asking for the count must not create a queue
// and so change what Recycle does.
std::size_t Tasks::IdleCountOf(std::size_t type) {
    auto& queues = Queues();
    return type < queues.size() && queues[type] ? queues[type]->size() : 0;
}

void Tasks::KeepIdle(Future* task, std::size_t type) {
    // The id is kept in the task because Recycle receives a plain Future pointer and has no other
    // way to find the queue.
    task->poolTypeId = type;
    QueueOf(type).push_back(task);
}

void Tasks::HandOut(Future* task, std::size_t type, Where where) {
    Hook();
    task->poolTypeId = type;
    task->SetCallerInfo(where);
    // The new id separates this use from earlier ones of the same object. RecycleSubTask relies on
    // it to leave a task alone that has since been handed out to somebody else.
    ++task->useId;
    // When the counter wraps round, 0 is skipped and the next use gets 1.
    if (task->useId == 0) task->useId = 1;
    task->isValid = true;
    task->ended = false;
    // The slot repeats the use id and the flags held in the task. Both copies have to change
    // together, as Recycle also does for the valid flag.
    detail::TaskSlot& slot = task->Slot();
    slot.use = task->useId;
    slot.valid = true;
    slot.ended = false;
    slot.complete = false;
    // Callbacks registered during the previous use must not fire in this one.
    task->lists->start.clear();
    ++task->lists->startClears;
    task->lists->complete.clear();
    task->lists->cancel.clear();
}

void Tasks::Recycle(Future* completedTask) {
    // A second Recycle of the same use stops here, as the first one cleared the flag. Without the
    // check the task would stand in its queue twice and be handed to two owners at once.
    if (!completedTask->IsValid()) {
        TaskLog::Warn(LoggerName(),
                      "Attempting to Recycle an invalid task." + completedTask->GetLoggingMetaData());
        return;
    }
    completedTask->isValid = false;
    completedTask->Slot().valid = false;
    auto& queues = Queues();
    const std::size_t type = completedTask->poolTypeId;
    // The queue may be missing although the task came from this class: FlushQueue removes it while
    // tasks are still out. Those are then deleted on their return, unless the class has been asked
    // for again and has a new queue.
    if (type < queues.size() && queues[type] && queues[type]->size() < POOL_SIZE_PER_CLASS) {
        queues[type]->push_back(completedTask);
    } else {
        TaskRunner::DeleteLater(completedTask);
    }
}

void Tasks::Recycle(const FutureRef<>& completedTask) {
    if (Future* task = completedTask.Get()) {
        Recycle(task);
        return;
    }
    // There is no task behind the reference, so the warning cannot carry its logging data.
    TaskLog::Warn(LoggerName(), "Attempting to Recycle an invalid task.");
}

// Unlike Recycle, this accepts a reference that names no task without a warning. A sub-task that
// has not ended is first cancelled with neither completion nor notification.
void Tasks::RecycleSubTask(const FutureRef<>& subTask) {
    Future* task = subTask.Get();
    if (!task) return;
    if (!task->HasEnded()) {
        task->Forget();
        task->Cancel(false, false);
    }
    // Cancelling can run code that recycles the task, and the pool may already have handed it out
    // again. Both checks are needed: the flag catches a task that is back in the pool, the use id
    // one that now serves another owner.
    if (task->IsValid() && task->UseId() == subTask.UseId()) Recycle(task);
}

void Tasks::FlushQueue(std::size_t type) {
    auto& queues = Queues();
    if (type >= queues.size() || !queues[type]) return;
    // Deletion waits for the runner, while the queue itself goes at once, so tasks recycled from
    // now on are not kept until the class is used again.
    for (Future* task : *queues[type]) TaskRunner::DeleteLater(task);
    queues[type].reset();
}

// Drops idle tasks only. Tasks in use go on running and are dealt with when they are recycled.
void Tasks::FlushCache() {
    for (std::size_t type = 0; type < Queues().size(); ++type) FlushQueue(type);
}

std::size_t Tasks::IdleCount() {
    std::size_t n = 0;
    for (auto& queue : Queues()) n += queue ? queue->size() : 0;
    return n;
}

// ---- force-cancel -------------------------------------------------------------

void Tasks::SubscribeForceCancel(Future* task) {
    // The links are fields of the tasks, so joining and leaving take constant time and allocate
    // nothing. A task can stand in the list just once; adding it again would overwrite its links
    // and cut the list.
    if (task->forceCancelSubscribed) return;
    task->forceCancelSubscribed = true;
    task->forceCancelPrev = subscribedTail;
    task->forceCancelNext = nullptr;
    if (subscribedTail) {
        subscribedTail->forceCancelNext = task;
    } else {
        subscribedHead = task;
    }
    subscribedTail = task;
    ++subscribedCount;
}

void Tasks::UnsubscribeForceCancel(Future* task) {
    if (!task->forceCancelSubscribed) return;
    task->forceCancelSubscribed = false;
    // With A, B and C subscribed, removing B joins A and C to each other. Removing A makes B the
    // head and clears its previous link; removing C makes B the tail. Removing the last task left
    // sets both ends to null.
    if (task->forceCancelPrev) {
        task->forceCancelPrev->forceCancelNext = task->forceCancelNext;
    } else {
        subscribedHead = task->forceCancelNext;
    }
    if (task->forceCancelNext) {
        task->forceCancelNext->forceCancelPrev = task->forceCancelPrev;
    } else {
        subscribedTail = task->forceCancelPrev;
    }
    task->forceCancelPrev = task->forceCancelNext = nullptr;
    --subscribedCount;
}

// Both raises go over the subscribers at the moment of the raise, in
// subscription order; each is called even when an earlier handler
// unsubscribed it, unless its use has ended meanwhile.
void Tasks::KillActiveTasks() {
    // The references are gathered before the first call, because a handler may unsubscribe tasks.
    // That clears forceCancelNext, and a walk over the list itself would then stop early.
    std::vector<FutureRef<>> subscribers;
    subscribers.reserve(subscribedCount);
    for (Future* t = subscribedHead; t; t = t->forceCancelNext) subscribers.emplace_back(t);
    for (auto& s : subscribers) {
        if (Future* t = s.Live()) t->ForceCancel();
    }
}

void Tasks::KillActiveTasksForSource(std::string_view filePath) {
    std::vector<FutureRef<>> subscribers;
    subscribers.reserve(subscribedCount);
    for (Future* t = subscribedHead; t; t = t->forceCancelNext) subscribers.emplace_back(t);
    for (auto& s : subscribers) {
        // Every live subscriber is asked; the choice by file is left to the task, which was given
        // its call site in HandOut.
        if (Future* t = s.Live()) t->ForceCancelForSource(filePath);
    }
}

void Tasks::Shutdown() {
    // The runtime is going down: end every task quietly, then empty the pool.
    while (Future* t = subscribedHead) {
        // The loop takes the head afresh each round, since a cancel may unsubscribe this task and
        // others with it.
        if (t->IsValid() && !t->HasEnded()) {
            t->Cancel(false, false);
        }
        // Makes sure the loop moves on when the task had already ended or stayed subscribed after
        // its cancel; otherwise it does nothing. A task recycled by the cancel can still be read,
        // as the pool defers deletion.
        UnsubscribeForceCancel(t);
    }
    // The order matters: the routines end first, so none steps a task again. FlushCache then only
    // queues the idle tasks for deletion, and DeletePending comes last because no later pass can
    // be counted on to delete them.
    TaskRunner::KillAll();
    FlushCache();
    TaskRunner::DeletePending();
}

// ---- factories ------------------------------------------------------------------

FutureRef<SequenceTask> Tasks::Sequence(Where where) {
    auto task = Get<SequenceTask>(where);
    task->Init();
    return task;
}

FutureRef<AllTask> Tasks::All(Where where) {
    // No Init is called here, unlike in the overload with a task list; the caller gets the task as
    // Get returned it.
    return Get<AllTask>(where);
}

FutureRef<AllTask> Tasks::All(std::vector<FutureRef<>> tasks, Where where) {
    auto task = Get<AllTask>(where);
    task->Init(tasks);
    return task;
}

FutureRef<ChainTask> Tasks::Chain(Where where) {
    return Get<ChainTask>(where);
}

FutureRef<ChainTask> Tasks::Chain(std::vector<FutureRef<>> tasks, Where where) {
    auto task = Get<ChainTask>(where);
    task->Init(tasks);
    return task;
}

FutureRef<ChainMethodTask> Tasks::Chain(std::vector<ChainMethodTask::Method> methods, Where where) {
    auto task = Get<ChainMethodTask>(where);
    task->Init(std::move(methods));
    return task;
}

FutureRef<CompleterTask> Tasks::Completer(Where where) {
    auto task = Get<CompleterTask>(where);
    task->Init();
    return task;
}

FutureRef<ImmediateTask> Tasks::Immediate(Where where) {
    auto task = Get<ImmediateTask>(where);
    task->Init();
    return task;
}

FutureRef<WaitTask<>> Tasks::Wait(float seconds, Where where) {
    auto task = Get<WaitTask<>>(where);
    task->Init(seconds);
    return task;
}

FutureRef<TweenTask<>> Tasks::EmptyTween(Where where) {
    auto task = Get<EmptyTweenTask>(where);
    task->Init();
    return task;
}

namespace {
// The updater is a template argument: the tween's pass runs it inlined.
template <void (*Update)(TweenMethods::TransformProps&, float)>
FutureRef<Tasks::TransformTween> MakeTransformTween(Engine::Transform& transform, Engine::Vector3 target,
                                                    float duration,
                                                    Engine::Vector3 (*getter)(TweenMethods::TransformRef&),
                                                    std::source_location where) {
    auto task = Tasks::Get<Tasks::TransformTween>(where);
    // The start value is not read here: the tween receives the getter along with the target.
    task->template InitWith<Update>(TweenMethods::TransformRef(&transform), target, duration, getter);
    return task;
}
}  // namespace

FutureRef<Tasks::TransformTween> Tasks::MoveTo(Engine::Transform& transform, Engine::Vector3 targetValue,
                                               float duration, Where where) {
    // Updater and getter have to concern the same property. Paired with the local getter, a child
    // of a displaced parent would start its move from the wrong point.
    return MakeTransformTween<&TweenMethods::MoveTween>(transform, targetValue, duration,
                                                        &TweenMethods::GetStartingPosition, where);
}

FutureRef<Tasks::TransformTween> Tasks::MoveToLocal(Engine::Transform& transform, Engine::Vector3 targetValue,
                                                    float duration, Where where) {
    return MakeTransformTween<&TweenMethods::MoveLocalTween>(transform, targetValue, duration,
                                                             &TweenMethods::GetStartingLocalPosition, where);
}

FutureRef<Tasks::TransformTween> Tasks::Scale(Engine::Transform& transform, Engine::Vector3 targetValue,
                                              float duration, Where where) {
    return MakeTransformTween<&TweenMethods::ScaleTween>(transform, targetValue, duration,
                                                         &TweenMethods::GetStartingLocalScale, where);
}

FutureRef<Tasks::TransformTween> Tasks::Rotate(Engine::Transform& transform, Engine::Vector3 targetValue,
                                               float duration, Where where) {
    // Turns about z only: the target keeps the current x and y, and those of targetValue are not
    // used. With z at 350 and a requested 10, the target becomes 370, so the tween turns 20
    // degrees forward instead of 340 back. The target is fixed at the time of the call, not when
    // the tween begins.
    TweenMethods::TransformRef ref(&transform);
    Engine::Vector3 current = TweenMethods::GetStartingLocalEulerAngle(ref);
    Engine::Vector3 target{current.x, current.y, current.z + ShortestTurn(current.z, targetValue.z)};
    return MakeTransformTween<&TweenMethods::RotationTween>(transform, target, duration,
                                                            &TweenMethods::GetStartingLocalEulerAngle, where);
}

namespace {
// Callers name the owner and value types explicitly, so that a plain pointer such as &graphic
// converts to the owner type the tween stores.
template <typename TOwner, typename TValue, void (*Update)(ITweenProps<TOwner, TValue>&, float)>
FutureRef<PropertyTween<TOwner, TValue>> MakeTween(TOwner owner, TValue target, float duration,
                                                   TValue (*getter)(TOwner&), std::source_location where) {
    auto task = Tasks::Get<PropertyTween<TOwner, TValue>>(where);
    task->template InitWith<Update>(std::move(owner), std::move(target), duration, getter);
    return task;
}
using TM = TweenMethods;
}  // namespace

FutureRef<PropertyTween<TM::GraphicRef, Engine::Color>> Tasks::ColorTo(Engine::Graphic& graphic,
                                                                       Engine::Color targetValue,
                                                                       float duration, Where where) {
    return MakeTween<TM::GraphicRef, Engine::Color, &TM::ColorTween>(&graphic, targetValue, duration,
                                                                     &TM::GetStartingColor, where);
}

FutureRef<PropertyTween<TM::GraphicRef, Engine::Color>> Tasks::Fade(Engine::Graphic& graphic,
                                                                    float targetValue, float duration,
                                                                    Where where) {
    // Runs as a colour tween, with red, green and blue taken at the time of the call. A colour of
    // (1, 0.5, 0, 1) faded to 0 gets the target (1, 0.5, 0, 0).
    return ColorTo(graphic, graphic.GetColor().WithAlpha(targetValue), duration, where);
}

FutureRef<PropertyTween<TM::GroupRef, float>> Tasks::Fade(Engine::CanvasGroup& group, float targetValue,
                                                          float duration, Where where) {
    // FadeTween and GetStartingAlpha also serve the gradient fade; the explicit owner and value
    // types select the right version in each factory.
    return MakeTween<TM::GroupRef, float, &TM::FadeTween>(&group, targetValue, duration,
                                                          &TM::GetStartingAlpha, where);
}

FutureRef<PropertyTween<TM::GradientRef, TM::AlphaPair>> Tasks::Fade(Engine::UIGradient& gradient,
                                                                     TM::AlphaPair targetValue,
                                                                     float duration, Where where) {
    return MakeTween<TM::GradientRef, TM::AlphaPair, &TM::FadeTween>(&gradient, targetValue, duration,
                                                                     &TM::GetStartingAlpha, where);
}

FutureRef<PropertyTween<TM::GradientRef, TM::ColorPair>> Tasks::GradientTo(Engine::UIGradient& gradient,
                                                                           TM::ColorPair targetValue,
                                                                           float duration, Where where) {
    return MakeTween<TM::GradientRef, TM::ColorPair, &TM::GradientTween>(&gradient, targetValue, duration,
                                                                         &TM::GetStartingColors, where);
}

FutureRef<PropertyTween<TM::RectRef, Engine::Vector2>> Tasks::MoveTo(Engine::RectTransform& rect,
                                                                     Engine::Vector2 targetValue,
                                                                     float duration, Where where) {
    return MakeTween<TM::RectRef, Engine::Vector2, &TM::MoveTween>(&rect, targetValue, duration,
                                                                   &TM::GetStartingAnchoredPosition, where);
}

FutureRef<PropertyTween<TM::RectRef, Engine::Vector2>> Tasks::OffsetMinTo(Engine::RectTransform& rect,
                                                                          Engine::Vector2 targetValue,
                                                                          float duration, Where where) {
    return MakeTween<TM::RectRef, Engine::Vector2, &TM::OffsetMinTween>(&rect, targetValue, duration,
                                                                        &TM::GetStartingOffsetMin, where);
}

FutureRef<PropertyTween<TM::RectRef, Engine::Vector2>> Tasks::Resize(Engine::RectTransform& rect,
                                                                     Engine::Vector2 targetValue,
                                                                     float duration, Where where) {
    return MakeTween<TM::RectRef, Engine::Vector2, &TM::ResizeTween>(&rect, targetValue, duration,
                                                                     &TM::GetStartingSizeDelta, where);
}

FutureRef<PropertyTween<TM::ScrollRef, float>> Tasks::ScrollToV(Engine::ScrollRect& scroll, float targetValue,
                                                                float duration, Where where) {
    return MakeTween<TM::ScrollRef, float, &TM::ScrollTweenVertical>(&scroll, targetValue, duration,
                                                                     &TM::GetStartingScrollPositionV, where);
}

FutureRef<AnimationTriggerTask> Tasks::Animation(Engine::Animator& animator, AnimationTriggers trigger,
                                                 bool paused, Where where) {
    auto task = Get<AnimationTriggerTask>(where);
    task->Init(animator, trigger);
    // A task made with `paused` waits until someone calls Resume on it.
    if (paused) task->Pause();
    return task;
}

FutureRef<SimpleAnimationTask> Tasks::SimpleAnimation(Engine::Animator& animator, int parameterHash,
                                                      Where where) {
    auto task = Get<SimpleAnimationTask>(where);
    // A trigger carries no value, so Init's defaults for the three values stay and Begin reads
    // none of them.
    task->Init(animator, Engine::AnimatorControllerParameterType::Trigger, parameterHash);
    return task;
}

FutureRef<SimpleAnimationTask> Tasks::SimpleAnimation(Engine::Animator& animator, int parameterHash,
                                                      bool value, Where where) {
    auto task = Get<SimpleAnimationTask>(where);
    task->Init(animator, Engine::AnimatorControllerParameterType::Bool, parameterHash, value);
    return task;
}

FutureRef<SimpleAnimationTask> Tasks::SimpleAnimation(Engine::Animator& animator, int parameterHash,
                                                      float value, Where where) {
    auto task = Get<SimpleAnimationTask>(where);
    // The float is the last of Init's value arguments, so the bool and the int before it are
    // filled in just to reach it; Begin reads only the value its type selects.
    task->Init(animator, Engine::AnimatorControllerParameterType::Float, parameterHash, false, 0, value);
    return task;
}

// The type of the argument decides the kind of parameter: 1 sets an Int, 1.0f a Float and true a
// Bool. A double such as 1.0 converts equally well to all three and does not compile, so write the
// suffix.
FutureRef<SimpleAnimationTask> Tasks::SimpleAnimation(Engine::Animator& animator, int parameterHash,
                                                      int value, Where where) {
    auto task = Get<SimpleAnimationTask>(where);
    task->Init(animator, Engine::AnimatorControllerParameterType::Int, parameterHash, false, value);
    return task;
}

}  // namespace Quorvel::Common::Sequencing
