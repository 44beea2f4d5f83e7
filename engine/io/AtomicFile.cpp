#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Engine {
namespace {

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

}  // namespace

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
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

    auto tmp = path;
    tmp += ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return fail(Errno("cannot create", tmp));
    if (mode != 0666) ::fchmod(fd, static_cast<mode_t>(mode));
    if (!WriteAll(fd, content) || ::fsync(fd) != 0) {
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
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        auto message = Errno("cannot replace", path);
        ::unlink(tmp.c_str());
        return fail(message);
    }
    // The rename is durable only once the folder itself is on the disk.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace Engine
