#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace Engine {
namespace {

std::atomic<AtomicFile::FaultHook> g_faultHook{nullptr};

void AtStage(AtomicFile::Stage stage, const std::filesystem::path& target) {
    if (auto hook = g_faultHook.load(std::memory_order_relaxed)) hook(stage, target);
}

std::string Errno(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool ProcessIsGone(long pid) {
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

bool WriteNow(const std::filesystem::path& path, std::string_view content, std::string* error, unsigned mode);

// The queue of background writes and its one writer thread. A forked child
// has no writer thread: it drops the parent's queued writes (the parent makes
// them) and starts a thread of its own for its own writes.
struct WriteQueue {
    struct Item {
        std::filesystem::path path;
        std::string content;
        unsigned mode;
        std::shared_ptr<AtomicFile::Queued> queued;
    };
    std::mutex m;
    std::condition_variable work, idle;
    std::deque<Item> items;
    bool busy = false;
    std::filesystem::path writing;  // the target of the write in progress
    bool started = false;
    pthread_t writer{};
    WriteQueue* parents = nullptr;  // a forked child's queues of its parents, kept reachable
};

WriteQueue* g_queue = nullptr;

WriteQueue& Queue() {
    // Never destroyed: the writer thread and the exit flush outlive every
    // static object. A forked child starts a queue of its own: the parent's
    // lock, waits and queued writes are the parent's.
    static std::once_flag made;
    std::call_once(made, [] {
        g_queue = new WriteQueue;
        ::pthread_atfork(
            [] {
                // A fork waits for the write in progress: the child has none
                // half made.
                std::unique_lock lock(g_queue->m);
                g_queue->idle.wait(lock, [] { return !g_queue->busy; });
                lock.release();
            },
            [] { g_queue->m.unlock(); },
            [] {
                auto* fresh = new WriteQueue;
                fresh->parents = g_queue;
                g_queue = fresh;
            });
    });
    return *g_queue;
}

void* WriterThread(void*) {
    auto& q = Queue();
    std::unique_lock lock(q.m);
    for (;;) {
        q.work.wait(lock, [&] { return !q.items.empty(); });
        auto item = std::move(q.items.front());
        q.items.pop_front();
        q.busy = true;
        q.writing = item.path;
        lock.unlock();
        std::string error;
        const bool ok = WriteNow(item.path, item.content, &error, item.mode);
        item.queued->Finish(ok, std::move(error));
        lock.lock();
        q.busy = false;
        q.writing.clear();
        q.idle.notify_all();
    }
}

}  // namespace

std::shared_ptr<const AtomicFile::Queued> AtomicFile::WriteInBackground(const std::filesystem::path& path,
                                                                        std::string content, unsigned mode) {
    auto queued = std::make_shared<Queued>();
    auto& q = Queue();
    {
        std::lock_guard lock(q.m);
        q.items.push_back({path, std::move(content), mode, queued});
        if (!q.started) {
            q.started = true;
            static std::once_flag atExit;
            std::call_once(atExit, [] { std::atexit(&AtomicFile::Flush); });
            // A bare thread: nothing on the heap is held only by its stack,
            // which a forked child does not have.
            pthread_t writer;
            if (::pthread_create(&writer, nullptr, &WriterThread, nullptr) != 0)
                throw std::system_error(errno, std::generic_category(), "AtomicFile: no writer thread");
            q.writer = writer;
            ::pthread_detach(writer);
        }
    }
    q.work.notify_one();
    return queued;
}

void AtomicFile::Flush() {
    auto& q = Queue();
    std::unique_lock lock(q.m);
    if (!q.started || ::pthread_equal(::pthread_self(), q.writer)) return;
    q.idle.wait(lock, [&] { return q.items.empty() && !q.busy; });
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    // Only the queued writes of this file are waited for: a read of another
    // file does not wait for the disk.
    {
        auto& q = Queue();
        std::unique_lock lock(q.m);
        if (q.started && !::pthread_equal(::pthread_self(), q.writer)) {
            q.idle.wait(lock, [&] {
                if (q.busy && q.writing == path) return false;
                return std::none_of(q.items.begin(), q.items.end(),
                                    [&](const WriteQueue::Item& item) { return item.path == path; });
            });
        }
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

std::filesystem::path AtomicFile::TemporaryPathOf(const std::filesystem::path& path, long pid) {
    auto tmp = path;
    tmp += ".tmp." + std::to_string(pid);
    return tmp;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& path) {
    auto dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = path.filename().string() + ".tmp.";
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        long pid = 0;
        auto [stop, err] = std::from_chars(first, last, pid);
        if (err != std::errc() || stop != last || !ProcessIsGone(pid)) continue;
        std::error_code rec;
        if (std::filesystem::remove(it->path(), rec)) ++removed;
    }
    return removed;
}

void AtomicFile::SetFaultHook(FaultHook hook) {
    g_faultHook.store(hook, std::memory_order_relaxed);
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view content, std::string* error,
                       unsigned mode) {
    Flush();
    return WriteNow(path, content, error, mode);
}

namespace {

bool WriteNow(const std::filesystem::path& path, std::string_view content, std::string* error, unsigned mode) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    auto dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());
    AtomicFile::RemoveStaleTemporaries(path);

    auto tmp = AtomicFile::TemporaryPathOf(path, ::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return fail(Errno("cannot create", tmp));
    ::fchmod(fd, static_cast<mode_t>(mode));  // whatever the umask
    const auto half = content.size() / 2;
    bool written = WriteAll(fd, content.substr(0, half));
    if (written) {
        AtStage(AtomicFile::Stage::PartWritten, path);
        written = WriteAll(fd, content.substr(half));
    }
    if (!written || ::fsync(fd) != 0) {
        auto message = Errno("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail(message);
    }
    if (::close(fd) != 0) {
        auto message = Errno("cannot close", tmp);
        ::unlink(tmp.c_str());
        return fail(message);
    }
    AtStage(AtomicFile::Stage::Written, path);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        auto message = Errno("cannot replace", path);
        ::unlink(tmp.c_str());
        return fail(message);
    }
    AtStage(AtomicFile::Stage::Renamed, path);
    // The rename is durable only once the folder itself is on the disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

}  // namespace Engine
