#pragma once
// Tasks: the only way to make a task of the task engine, its pool, and the
// hub that force-cancels running tasks.
//
// Index:
//   pool           Get<T>, Recycle, RecycleSubTask, FlushCache
//   force-cancel   KillActiveTasks, KillActiveTasksForSource
//   factories      Sequence, All, Chain, Completer, Immediate, Wait, WaitUntil,
//                  EmptyTween, Tween, Animation, SimpleAnimation, and the
//                  property tweens MoveTo, MoveToLocal, Scale, Rotate,
//                  ColorTo, Fade, GradientTo, OffsetMinTo, Resize, ScrollToV
//
// Every factory ends with a `where` parameter that the call site fills in;
// the task keeps it for its log lines and for KillActiveTasksForSource, which
// by default takes the caller's own file, so a screen that calls
//     Tasks::KillActiveTasksForSource();
// when it is destroyed ends every task it made.
//
// The pool keeps up to 10 idle tasks per concrete class, and a queue only for
// a class it has handed out since the last FlushCache. A handed-out task
// starts with empty callback lists and a new UseId.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <source_location>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"
#include "src/Shared/Sequencing/AllTask.h"
#include "src/Shared/Sequencing/AnimationTriggerTask.h"
#include "src/Shared/Sequencing/AnimationTriggers.h"
#include "src/Shared/Sequencing/ChainMethodTask.h"
#include "src/Shared/Sequencing/ChainTask.h"
#include "src/Shared/Sequencing/CompleterTask.h"
#include "src/Shared/Sequencing/Future.h"
#include "src/Shared/Sequencing/ImmediateTask.h"
#include "src/Shared/Sequencing/PropertyTween.h"
#include "src/Shared/Sequencing/SequenceTask.h"
#include "src/Shared/Sequencing/SimpleAnimationTask.h"
#include "src/Shared/Sequencing/TweenMethods.h"
#include "src/Shared/Sequencing/TweenTask.h"
#include "src/Shared/Sequencing/WaitTask.h"

namespace Quorvel::Common::Sequencing {

class Tasks {
public:
    static constexpr std::size_t POOL_SIZE_PER_CLASS = 10;
    using Where = std::source_location;

    // ---- pool
    template <typename T>
    static FutureRef<T> Get(Where where = Where::current()) {
        const std::size_t type = TypeIdOf<T>();
        T* task = static_cast<T*>(TakeIdle(type));
        if (!task) task = new T();
        HandOut(task, type, where);
        return task;
    }
    // Fills the pool of idle tasks of class T up to `count` (at most the
    // pool's size): a piece whose task class may first be needed in a busy
    // frame prepares it where its scene loads.
    template <typename T>
    static void Prewarm(std::size_t count) {
        const std::size_t type = TypeIdOf<T>();
        while (IdleCountOf(type) < std::min(count, POOL_SIZE_PER_CLASS)) KeepIdle(new T(), type);
    }
    template <typename T>
    static std::size_t IdleCountOf() {
        return IdleCountOf(TypeIdOf<T>());
    }
    static void Recycle(Future* completedTask);
    static void Recycle(const FutureRef<>& completedTask);
    // Recycles a composite's sub-task, ending it first if it still runs;
    // nothing when that use of it is already over.
    static void RecycleSubTask(const FutureRef<>& subTask);
    static void FlushCache();
    template <typename T>
    static void FlushCache() {
        FlushQueue(TypeIdOf<T>());
    }
    static std::size_t IdleCount();

    // ---- force-cancel
    // Every running task cancels itself without completion and without
    // notification: none of its listeners run and nothing awaiting it resumes.
    static void KillActiveTasks();
    // The same for every running task made from `filePath` (exact text).
    static void KillActiveTasksForSource(std::string_view filePath);
    static void KillActiveTasksForSource(Where where = Where::current()) {
        KillActiveTasksForSource(std::string_view(where.file_name()));
    }
    static std::size_t ActiveTaskCount() { return subscribedCount; }

    // ---- composition
    static FutureRef<SequenceTask> Sequence(Where where = Where::current());
    static FutureRef<AllTask> All(Where where = Where::current());
    static FutureRef<AllTask> All(std::vector<FutureRef<>> tasks, Where where = Where::current());
    static FutureRef<AllTask> All(std::initializer_list<FutureRef<>> tasks, Where where = Where::current()) {
        auto task = Get<AllTask>(where);
        task->Init(tasks);
        return task;
    }
    static FutureRef<ChainTask> Chain(Where where = Where::current());
    static FutureRef<ChainTask> Chain(std::vector<FutureRef<>> tasks, Where where = Where::current());
    static FutureRef<ChainTask> Chain(std::initializer_list<FutureRef<>> tasks,
                                      Where where = Where::current()) {
        auto task = Get<ChainTask>(where);
        task->Init(tasks);
        return task;
    }
    static FutureRef<ChainMethodTask> Chain(std::vector<ChainMethodTask::Method> methods,
                                            Where where = Where::current());
    static FutureRef<ChainMethodTask> Chain(std::initializer_list<ChainMethodTask::Method> methods,
                                            Where where = Where::current()) {
        auto task = Get<ChainMethodTask>(where);
        task->Init(methods);
        return task;
    }
    static FutureRef<CompleterTask> Completer(Where where = Where::current());
    static FutureRef<ImmediateTask> Immediate(Where where = Where::current());
    static FutureRef<WaitTask<>> Wait(float seconds, Where where = Where::current());
    template <typename T>
    static FutureRef<WaitTask<T>> WaitUntil(T scopeObject, TaskEndCondition<T> endCondition,
                                            Where where = Where::current()) {
        auto task = Get<WaitTask<T>>(where);
        task->Init(std::move(scopeObject), std::move(endCondition));
        return task;
    }

    // ---- tweens
    static FutureRef<TweenTask<>> EmptyTween(Where where = Where::current());
    template <typename T>
    static FutureRef<TweenTask<T>> Tween(T scopeObject, float duration,
                                         typename TweenTask<T>::UpdateCallback onUpdate,
                                         Where where = Where::current()) {
        auto task = Get<TweenTask<T>>(where);
        task->Init(std::move(scopeObject), duration, std::move(onUpdate));
        return task;
    }
    // `onUpdate` takes (ITweenProps<TOwner, TValue>&, float eased progress).
    template <typename TOwner, typename TValue, typename TUpdate>
    static FutureRef<PropertyTween<TOwner, TValue>> Tween(
        TOwner owner, TValue targetValue, float duration,
        typename PropertyTween<TOwner, TValue>::Getter startingValueGetter, TUpdate&& onUpdate,
        Where where = Where::current()) {
        auto task = Get<PropertyTween<TOwner, TValue>>(where);
        task->Init(std::move(owner), std::move(targetValue), duration, std::move(startingValueGetter),
                   std::forward<TUpdate>(onUpdate));
        return task;
    }

    // ---- transform property tweens
    using TransformTween = PropertyTween<TweenMethods::TransformRef, Engine::Vector3>;
    // World position.
    static FutureRef<TransformTween> MoveTo(Engine::Transform& transform, Engine::Vector3 targetValue,
                                            float duration, Where where = Where::current());
    // Position relative to the parent.
    static FutureRef<TransformTween> MoveToLocal(Engine::Transform& transform, Engine::Vector3 targetValue,
                                                 float duration, Where where = Where::current());
    static FutureRef<TransformTween> Scale(Engine::Transform& transform, Engine::Vector3 targetValue,
                                           float duration, Where where = Where::current());
    // Only the z angle turns, the short way: the target is the current z plus
    // the signed shortest difference (in (-180, 180]) to the given z.
    static FutureRef<TransformTween> Rotate(Engine::Transform& transform, Engine::Vector3 targetValue,
                                            float duration, Where where = Where::current());
    // The signed shortest turn from angle `from` to angle `to`, in (-180, 180].
    static float ShortestTurn(float from, float to);

    // ---- UI property tweens
    static FutureRef<PropertyTween<TweenMethods::GraphicRef, Engine::Color>> ColorTo(
        Engine::Graphic& graphic, Engine::Color targetValue, float duration, Where where = Where::current());
    // To the graphic's colour at the time of the call with this alpha.
    static FutureRef<PropertyTween<TweenMethods::GraphicRef, Engine::Color>> Fade(
        Engine::Graphic& graphic, float targetValue, float duration, Where where = Where::current());
    static FutureRef<PropertyTween<TweenMethods::GroupRef, float>> Fade(Engine::CanvasGroup& group,
                                                                        float targetValue, float duration,
                                                                        Where where = Where::current());
    // (top alpha, bottom alpha).
    static FutureRef<PropertyTween<TweenMethods::GradientRef, TweenMethods::AlphaPair>> Fade(
        Engine::UIGradient& gradient, TweenMethods::AlphaPair targetValue, float duration,
        Where where = Where::current());
    // (top colour, bottom colour).
    static FutureRef<PropertyTween<TweenMethods::GradientRef, TweenMethods::ColorPair>> GradientTo(
        Engine::UIGradient& gradient, TweenMethods::ColorPair targetValue, float duration,
        Where where = Where::current());
    // Position relative to the anchors.
    static FutureRef<PropertyTween<TweenMethods::RectRef, Engine::Vector2>> MoveTo(
        Engine::RectTransform& rect, Engine::Vector2 targetValue, float duration,
        Where where = Where::current());
    static FutureRef<PropertyTween<TweenMethods::RectRef, Engine::Vector2>> OffsetMinTo(
        Engine::RectTransform& rect, Engine::Vector2 targetValue, float duration,
        Where where = Where::current());
    static FutureRef<PropertyTween<TweenMethods::RectRef, Engine::Vector2>> Resize(
        Engine::RectTransform& rect, Engine::Vector2 targetValue, float duration,
        Where where = Where::current());
    // Vertical scroll position: 0 bottom, 1 top.
    static FutureRef<PropertyTween<TweenMethods::ScrollRef, float>> ScrollToV(Engine::ScrollRect& scroll,
                                                                              float targetValue,
                                                                              float duration,
                                                                              Where where = Where::current());

    // ---- animator tasks (LateUpdate segment)
    static FutureRef<AnimationTriggerTask> Animation(Engine::Animator& animator, AnimationTriggers trigger,
                                                     bool paused = false, Where where = Where::current());
    static FutureRef<SimpleAnimationTask> SimpleAnimation(Engine::Animator& animator, int parameterHash,
                                                          Where where = Where::current());
    static FutureRef<SimpleAnimationTask> SimpleAnimation(Engine::Animator& animator, int parameterHash,
                                                          bool value, Where where = Where::current());
    static FutureRef<SimpleAnimationTask> SimpleAnimation(Engine::Animator& animator, int parameterHash,
                                                          float value, Where where = Where::current());
    static FutureRef<SimpleAnimationTask> SimpleAnimation(Engine::Animator& animator, int parameterHash,
                                                          int value, Where where = Where::current());

private:
    friend class Future;
    template <typename T>
    static std::size_t TypeIdOf() {
        static const std::size_t id = NextTypeId();
        return id;
    }
    static std::size_t NextTypeId();
    static Future* TakeIdle(std::size_t type);
    static std::size_t IdleCountOf(std::size_t type);
    static void KeepIdle(Future* task, std::size_t type);
    static void HandOut(Future* task, std::size_t type, Where where);
    static void FlushQueue(std::size_t type);
    static void SubscribeForceCancel(Future* task);
    static void UnsubscribeForceCancel(Future* task);
    static void Hook();
    static void Shutdown();

    static inline Future* subscribedHead = nullptr;
    static inline Future* subscribedTail = nullptr;
    static inline std::size_t subscribedCount = 0;
};

}  // namespace Quorvel::Common::Sequencing
