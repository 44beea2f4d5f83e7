#include "app/DeepLinkInbox.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Quorvel::App {

DeepLinkInbox::DeepLinkInbox(std::filesystem::path fifo, std::string urlScheme)
    : path(std::move(fifo)), scheme(std::move(urlScheme)) {}

DeepLinkInbox::~DeepLinkInbox() {
    if (fd >= 0) ::close(fd);
    if (lockFd >= 0) {
        // Only the owner removes the FIFO, and before it gives up the lock,
        // so a client that takes the lock next makes a fresh one.
        ::unlink(path.c_str());
        ::close(lockFd);
    }
}

bool DeepLinkInbox::IsOwnLink(const std::string& urlScheme, const std::string& link) {
    const std::string prefix = urlScheme + ":";
    if (urlScheme.empty() || link.size() <= prefix.size() || link.size() > MAX_LINK) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(link[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    for (unsigned char c : link) {
        if (c < 0x20 || c == 0x7f) return false;  // one line, no control characters
    }
    return true;
}

bool DeepLinkInbox::Open() {
    if (lockFd < 0) {
        const auto lockPath = path.parent_path() / LOCK_NAME;
        const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock < 0) return false;
        if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(lock);  // another client owns the inbox
            return false;
        }
        lockFd = lock;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && (!S_ISFIFO(st.st_mode) || st.st_uid != ::getuid())) {
        ::unlink(path.c_str());
    }
    if (::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) return false;
    ::chmod(path.c_str(), 0600);
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0;
}

void DeepLinkInbox::Poll(const std::function<void(const std::string&)>& deliver) {
    if (fd < 0) return;
    char buf[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\n') {
                if (!overlong && IsOwnLink(scheme, pending)) deliver(pending);
                pending.clear();
                overlong = false;
            } else if (pending.size() < MAX_LINK) {
                pending.push_back(buf[i]);
            } else {
                overlong = true;
            }
        }
    }
}

DeepLinkInbox::ForwardResult DeepLinkInbox::Forward(const std::filesystem::path& fifo,
                                                    const std::string& urlScheme, const std::string& link) {
    struct stat st {};
    if (::lstat(fifo.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode) || st.st_uid != ::getuid())
        return ForwardResult::NoClient;
    // Without a reader this fails at once (ENXIO): no client is running.
    const int out = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (out < 0) return ForwardResult::NoClient;
    // A client runs: a link it would drop goes nowhere, and no second client
    // starts on its data folder instead.
    bool written = false;
    if (IsOwnLink(urlScheme, link)) {
        const std::string line = link + "\n";
        written = ::write(out, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    }
    ::close(out);
    return written ? ForwardResult::Forwarded : ForwardResult::Refused;
}

}  // namespace Quorvel::App
