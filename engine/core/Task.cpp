#include "engine/core/Task.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Roots.h"
#include "engine/core/Runtime.h"

// The address sanitizer is told about pooled frames: a frame touched after it
// was freed, before the pool hands it out again, is reported.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_POISON_FRAMES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_POISON_FRAMES 1
#endif
#endif
#ifndef QUORVEL_POISON_FRAMES
#define QUORVEL_POISON_FRAMES 0
#endif
#if QUORVEL_POISON_FRAMES
#include <sanitizer/asan_interface.h>
#endif

namespace Engine {
namespace detail {
namespace {

// Free frames by size, rounded up to whole grains: a list per size. Up to
// 4 KiB: the request pipeline's transport loop keeps a frame of nearly 3 KiB.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kLargestPooledFrame = 4096;
constexpr std::size_t kFrameSizes = kLargestPooledFrame / kFrameGrain;
// Each size keeps its own share of the pool: a burst of some kinds of
// coroutine (a scene's load) would otherwise fill it and leave no room for
// the sizes that come later (a match's end, say).
constexpr std::size_t kPooledBytesPerSize = 8 * 1024;
constexpr std::size_t kPooledBytesLimit = kPooledBytesPerSize * kFrameSizes;  // 512 KiB: the whole never fills
// A top-up holds this many blocks of a used size beyond the most ever out at
// once: work that runs once (a match's end) may go past what came before it,
// and the reply of a request that work sent can come back within it.
constexpr long kTopUpHeadroom = 2;

struct PooledFrame {
    PooledFrame* next;
};

// Trivially destructible, so it can be reached to the thread's very end;
// the thread's FramePoolCloser gives its frames back and closes it first.
struct FramePool {
    PooledFrame* free[kFrameSizes];
    std::size_t sizeBytes[kFrameSizes];  // pooled bytes of each size
    std::size_t pooledBytes;
    bool closed;
};
thread_local FramePool t_framePool{};

struct FramePoolCloser {
    ~FramePoolCloser() {
        t_framePool.closed = true;
        for (PooledFrame*& head : t_framePool.free) {
            while (head) {
#if QUORVEL_POISON_FRAMES
                ASAN_UNPOISON_MEMORY_REGION(head, sizeof(PooledFrame));
#endif
                ::operator delete(std::exchange(head, head->next));
            }
        }
        t_framePool.pooledBytes = 0;
        for (std::size_t& bytes : t_framePool.sizeBytes) bytes = 0;
    }
};
thread_local FramePoolCloser t_framePoolCloser;

std::size_t SizeClass(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / kFrameGrain;
}

// Blocks of each size handed out and not yet back, on every thread (a block
// may be given back on another), and the most there ever were at once.
std::atomic<long> g_liveFrames[kFrameSizes];
std::atomic<long> g_peakFrames[kFrameSizes];

void CountOut(std::size_t sizeClass) {
    const long live = g_liveFrames[sizeClass].fetch_add(1, std::memory_order_relaxed) + 1;
    long peak = g_peakFrames[sizeClass].load(std::memory_order_relaxed);
    while (live > peak && !g_peakFrames[sizeClass].compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

// Puts a block of that size into the pool when the bounds allow.
bool Keep(FramePool& pool, std::size_t sizeClass, void* block) noexcept {
    const std::size_t bytes = (sizeClass + 1) * kFrameGrain;
    if (pool.closed || pool.pooledBytes + bytes > kPooledBytesLimit ||
        pool.sizeBytes[sizeClass] + bytes > kPooledBytesPerSize)
        return false;
    // The pool holds blocks on this thread: close it at the thread's end,
    // also on a thread that only gives blocks back.
    (void)&t_framePoolCloser;
    pool.free[sizeClass] = new (block) PooledFrame{pool.free[sizeClass]};
    pool.pooledBytes += bytes;
    pool.sizeBytes[sizeClass] += bytes;
#if QUORVEL_POISON_FRAMES
    ASAN_POISON_MEMORY_REGION(block, bytes);
#endif
    return true;
}


// The live roots by id. Ids only grow, so appending keeps the list sorted
// and a lookup is a binary search; the list keeps its room, so a warm spawn
// adds no node of its own.
using RootEntry = std::pair<std::uint64_t, RootContext*>;
std::vector<RootEntry>& Roots() {
    static std::vector<RootEntry> roots = [] {
        std::vector<RootEntry> r;
        r.reserve(256);
        return r;
    }();
    return roots;
}
std::vector<RootEntry>::iterator FindEntry(std::uint64_t id) {
    auto& roots = Roots();
    auto it = std::lower_bound(roots.begin(), roots.end(), id,
                               [](const RootEntry& e, std::uint64_t key) { return e.first < key; });
    return it != roots.end() && it->first == id ? it : roots.end();
}
std::uint64_t g_nextRootId = 1;

std::string DescribeWhere(const std::source_location& w) {
    return fmt::format("{} ({}:{})", w.function_name(), w.file_name(), w.line());
}

}  // namespace

void* AllocateFrame(std::size_t size) {
    if (size <= kLargestPooledFrame) {
        FramePool& pool = t_framePool;
        const std::size_t sizeClass = SizeClass(size);
        if (PooledFrame* frame = pool.free[sizeClass]) {
#if QUORVEL_POISON_FRAMES
            ASAN_UNPOISON_MEMORY_REGION(frame, (sizeClass + 1) * kFrameGrain);
#endif
            pool.free[sizeClass] = frame->next;
            pool.pooledBytes -= (sizeClass + 1) * kFrameGrain;
            pool.sizeBytes[sizeClass] -= (sizeClass + 1) * kFrameGrain;
            CountOut(sizeClass);
            return frame;
        }
        // A size that ran out grows by two blocks: the one asked for and a
        // spare, so the next time one more of that size is alive at once (a
        // path that runs for the first time beside the usual ones, as a
        // match's end) it does not go to the heap in its turn. The spare
        // joins the pool within its bounds, as a freed block does.
        const std::size_t bytes = (sizeClass + 1) * kFrameGrain;
        void* block = ::operator new(bytes);
        if (!pool.closed) Keep(pool, sizeClass, ::operator new(bytes));
        CountOut(sizeClass);
        return block;
    }
    return ::operator new(size);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
    if (size <= kLargestPooledFrame) {
        FramePool& pool = t_framePool;
        const std::size_t sizeClass = SizeClass(size);
        g_liveFrames[sizeClass].fetch_sub(1, std::memory_order_relaxed);
        if (Keep(pool, sizeClass, frame)) return;
    }
    ::operator delete(frame);
}

std::size_t PooledFrameBytes() {
    return t_framePool.pooledBytes;
}

void TopUpFramePool() {
    FramePool& pool = t_framePool;
    if (pool.closed) return;
    for (std::size_t sizeClass = 0; sizeClass < kFrameSizes; ++sizeClass) {
        const std::size_t bytes = (sizeClass + 1) * kFrameGrain;
        const long peak = g_peakFrames[sizeClass].load(std::memory_order_relaxed);
        if (peak == 0) continue;  // a size never used
        const long wanted = peak + kTopUpHeadroom;
        long held = static_cast<long>(pool.sizeBytes[sizeClass] / bytes) +
                    std::max(g_liveFrames[sizeClass].load(std::memory_order_relaxed), 0L);
        for (; held < wanted; ++held) {
            void* block = ::operator new(bytes);
            if (!Keep(pool, sizeClass, block)) {
                ::operator delete(block);
                break;
            }
        }
    }
}

std::uint64_t RegisterRoot(RootContext* root) {
    auto id = g_nextRootId++;
    Roots().emplace_back(id, root);
    return id;
}

void UnregisterRoot(std::uint64_t id) {
    auto it = FindEntry(id);
    if (it != Roots().end()) Roots().erase(it);
}

RootContext* FindRoot(std::uint64_t id) {
    auto it = FindEntry(id);
    return it == Roots().end() ? nullptr : it->second;
}

std::size_t RootCount() {
    return Roots().size();
}

struct SpawnRoot final : RootContext {
    // Taken from the frame pool: a spawn is as frequent as the frames it owns.
    static void* operator new(std::size_t size) { return AllocateFrame(size); }
    static void operator delete(void* p, std::size_t size) noexcept { FreeFrame(p, size); }

    std::coroutine_handle<> handle;
    // Where it was started; put into words only for an error's report.
    std::source_location where;
    std::uint64_t id = 0;
    DeathHook owner;

    void Finished(PromiseBase& top) override {
        auto ex = top.exception;
        const auto w = where;
        Destroy();
        if (ex) ReportUnhandled(ex, DescribeWhere(w));
    }
    void Abandon() override {
        if (running) {
            stopRequested = true;  // destroyed when it next suspends
            return;
        }
        Destroy();
    }
    void Destroy() {
        UnregisterRoot(id);
        auto h = handle;
        delete this;
        h.destroy();
    }
};

bool ChainSuspended(RootContext* root) {
    if (!root) return true;
    root->running = false;
    if (!root->stopRequested) return true;
    if (!root->abandonPosted) {
        root->abandonPosted = true;
        auto id = root->rootId;
        Runtime::Post([id] {
            if (auto* r = FindRoot(id)) r->Abandon();
        });
    }
    return false;
}

void ThrowAwaitedTwice() {
    throw std::logic_error("Task: a task can be awaited only once; this one was awaited already");
}

void ThrowAwaitedEmpty() {
    throw std::logic_error("Task: awaiting an empty task (moved from or never made)");
}

void WhenAllLatch::Arrive() {
    --remaining;
    if (!started) return;  // still inside the start: it sees the count itself
    if (remaining == 0 && parent) parent->Fire(false);
    // The child ran from outside the chain; the rest of the chain is suspended.
    ChainSuspended(root);
}

bool WhenAllStart::Suspend(std::coroutine_handle<> h, PromiseBase* p) {
    node = MakePooled<WaitNode>();
    node->handle = h;
    node->promise = p;
    latch.parent = node;
    latch.root = p ? p->ChainRoot() : nullptr;
    for (auto& r : runners) {
        // The child is part of this chain: its waits, kills and abandons
        // reach this chain's root.
        r.h.promise().parent = p;
        ChainResumed(latch.root);
        r.h.resume();
        // The child suspended or ended; stop starting more if the chain was
        // stopped meanwhile (it is destroyed from the main loop).
        if (!ChainSuspended(latch.root)) return true;
    }
    latch.started = true;
    if (latch.remaining == 0) {
        latch.parent.reset();
        return false;  // every child ended in its first step
    }
    return true;
}

Task<void> RunWhenAllChild(Task<void> task, std::exception_ptr& error, WhenAllLatch& latch) {
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    latch.Arrive();
}

std::vector<FrameOwner> ReleaseRunners(std::vector<Task<void>>& runners) {
    std::vector<FrameOwner> out;
    out.reserve(runners.size());
    for (auto& r : runners) out.emplace_back(r.Release());
    return out;
}

void ReportUnhandled(std::exception_ptr ex, const std::string& where) {
    try {
        std::rethrow_exception(ex);
    } catch (const OperationCanceledException&) {
        // Cancellation is how work ends early; it is not an error.
    } catch (const std::exception& e) {
        Log::Exception(e, fmt::format("Unhandled error of asynchronous operation started at {}", where));
    } catch (...) {
        Log::Error(
            fmt::format("Unhandled non-standard error of asynchronous operation started at {}", where));
    }
}

namespace {
// The nodes fired and not yet resumed: each is kept alive here until its
// posted resumption runs (or the main loop drops its posted work), so the
// posted work holds a plain pointer and fits inside its function object.
std::vector<std::shared_ptr<WaitNode>>& Fired() {
    static std::vector<std::shared_ptr<WaitNode>> fired = [] {
        std::vector<std::shared_ptr<WaitNode>> f;
        f.reserve(64);
        return f;
    }();
    return fired;
}

void ResumeFired(WaitNode* node) {
    auto& fired = Fired();
    auto it = std::find_if(fired.begin(), fired.end(), [node](const auto& n) { return n.get() == node; });
    if (it == fired.end()) return;
    std::shared_ptr<WaitNode> self = std::move(*it);
    *it = std::move(fired.back());
    fired.pop_back();
    // The awaiter detaches the node when its coroutine frame was destroyed first.
    if (!self->detached) self->handle.resume();
}
}  // namespace

void WaitNode::Fire(bool asCancelled) {
    if (fired || detached) return;
    fired = true;
    cancelled = asCancelled;
    Fired().push_back(shared_from_this());
    Runtime::Post([node = this] { ResumeFired(node); });
}

void ReleaseFiredWaits() {
    Fired().clear();
}

void CompletionCore::AddWaiter(const std::shared_ptr<WaitNode>& node) {
    if (firstWaiter.expired() && waiters.empty()) {
        firstWaiter = node;
        return;
    }
    waiters.push_back(node);
}

void CompletionCore::Complete(State s) {
    state = s;
    auto first = std::move(firstWaiter);
    firstWaiter.reset();
    auto ws = std::move(waiters);
    waiters.clear();
    if (auto n = first.lock()) n->Fire(false);
    for (auto& w : ws) {
        if (auto n = w.lock()) n->Fire(false);
    }
}

}  // namespace detail

void Abandon(detail::PromiseBase* awaiting) {
    if (!awaiting) {
        Log::Warning("Abandon: the awaiting coroutine is not an engine task; it stays suspended");
        return;
    }
    detail::PromiseBase* top = awaiting->Top();
    if (!top->root) {
        Log::Warning(
            "Abandon: the task chain has no root (neither spawned nor a routine); it stays suspended");
        return;
    }
    // Destroy later, never from inside the awaiter that is suspending.
    auto id = top->root->rootId;
    Runtime::Post([id] {
        if (auto* r = detail::FindRoot(id)) r->Abandon();
    });
}

namespace {
detail::SpawnRoot* MakeSpawnRoot(Task<void>& task, std::source_location where) {
    auto h = task.Release();
    auto* root = new detail::SpawnRoot();
    root->handle = h;
    root->where = where;
    root->id = detail::RegisterRoot(root);
    root->rootId = root->id;
    h.promise().root = root;
    return root;
}

void StartRoot(detail::SpawnRoot* root) {
    // The root may be gone when resume returns (the chain ended).
    root->running = true;
    root->handle.resume();
}
}  // namespace

void Spawn(Task<void> task, std::source_location where) {
    if (!task.Valid()) return;
    StartRoot(MakeSpawnRoot(task, where));
}

void Spawn(Task<void> task, const Object& owner, std::source_location where) {
    if (!task.Valid()) return;
    if (!owner.IsAlive()) return;  // a dead owner's work never starts
    auto* root = MakeSpawnRoot(task, where);
    auto id = root->id;
    root->owner = DeathHook(owner.Control(), [id] {
        if (auto* r = detail::FindRoot(id)) r->Abandon();
    });
    StartRoot(root);
}

void DestroyAllSpawned() {
    for (int pass = 0; pass < 8 && detail::RootCount() > 0; ++pass) {
        std::vector<std::uint64_t> ids;
        for (auto& [id, r] : detail::Roots()) ids.push_back(id);
        for (auto id : ids) {
            if (auto* r = detail::FindRoot(id)) r->Abandon();
        }
    }
}

std::size_t PendingSpawnCount() {
    return detail::RootCount();
}

Task<void> CompletedTask() {
    co_return;
}

Task<void> WhenAll(std::vector<Task<void>> tasks) {
    detail::WhenAllLatch latch;
    latch.remaining = tasks.size();
    std::vector<std::exception_ptr> errors(tasks.size());
    std::vector<Task<void>> made;
    made.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        made.push_back(detail::RunWhenAllChild(std::move(tasks[i]), errors[i], latch));
    }
    auto runners = detail::ReleaseRunners(made);
    co_await detail::WhenAllStart(runners, latch);
    for (auto& e : errors) {
        if (e) std::rethrow_exception(e);
    }
}

// ---- Delay ------------------------------------------------------------------

DelayAwaiter::~DelayAwaiter() {
    if (node_) node_->detached = true;
    if (timer_) Runtime::CancelTimer(timer_);
}

bool DelayAwaiter::await_ready() const {
    return token_.IsCancellationRequested() || seconds_ <= 0.0;
}

void DelayAwaiter::Suspend(std::coroutine_handle<> h, detail::PromiseBase* p) {
    node_ = detail::MakePooled<detail::WaitNode>();
    node_->handle = h;
    node_->promise = p;
    // The timer is cancelled and the registration ends before the node does
    // (the destructor's body, then the members in reverse order).
    detail::WaitNode* n = node_.get();
    timer_ = Runtime::AddTimer(clock_, seconds_, [n] { n->Fire(false); });
    reg_ = token_.Register([n] { n->Fire(true); });
}

void DelayAwaiter::await_resume() {
    if (timer_) {
        Runtime::CancelTimer(timer_);
        timer_ = 0;
    }
    reg_.Dispose();
    if (!node_) {
        token_.ThrowIfCancellationRequested();
        return;
    }
    if (node_->cancelled) throw OperationCanceledException();
}

DelayAwaiter Delay(int milliseconds, CancellationToken token) {
    return DelayAwaiter(milliseconds / 1000.0, Clock::Realtime, std::move(token));
}
DelayAwaiter DelaySeconds(double seconds, CancellationToken token) {
    return DelayAwaiter(seconds, Clock::Realtime, std::move(token));
}
DelayAwaiter DelayScaled(double seconds, CancellationToken token) {
    return DelayAwaiter(seconds, Clock::Scaled, std::move(token));
}

// ---- NextFrame ----------------------------------------------------------------

NextFrameAwaiter::~NextFrameAwaiter() {
    if (node_) node_->detached = true;
}

void NextFrameAwaiter::Suspend(std::coroutine_handle<> h, detail::PromiseBase* p) {
    node_ = detail::MakePooled<detail::WaitNode>();
    node_->handle = h;
    node_->promise = p;
    std::weak_ptr<detail::WaitNode> weak = node_;
    Runtime::PostNextFrame([weak] {
        if (auto n = weak.lock()) n->Fire(false);
    });
    // The registration ends before the node does (members end in reverse order).
    reg_ = token_.Register([n = node_.get()] { n->Fire(true); });
}

void NextFrameAwaiter::await_resume() {
    reg_.Dispose();
    if (node_ && node_->cancelled) throw OperationCanceledException();
    if (!node_) token_.ThrowIfCancellationRequested();
}

NextFrameAwaiter NextFrame(CancellationToken token) {
    return NextFrameAwaiter(std::move(token));
}

}  // namespace Engine
