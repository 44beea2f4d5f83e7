#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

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

}  // namespace

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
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
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    auto dir = path.parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail("cannot create " + dir.string() + ": " + ec.message());
    RemoveStaleTemporaries(path);

    auto tmp = TemporaryPathOf(path, ::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return fail(Errno("cannot create", tmp));
    ::fchmod(fd, static_cast<mode_t>(mode));  // whatever the umask
    const auto half = content.size() / 2;
    bool written = WriteAll(fd, content.substr(0, half));
    if (written) {
        AtStage(Stage::PartWritten, path);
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
    AtStage(Stage::Written, path);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        auto message = Errno("cannot replace", path);
        ::unlink(tmp.c_str());
        return fail(message);
    }
    AtStage(Stage::Renamed, path);
    // The rename is durable only once the folder itself is on the disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace Engine
