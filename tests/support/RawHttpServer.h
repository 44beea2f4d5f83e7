#pragma once
// RawHttpServer: a bare TCP server on 127.0.0.1 (a free port) for the
// transport's misbehaving peers, which a real HTTP server will not play: one
// that reads a request and closes without answering, stalls, trickles, or
// cuts its reply short. Each connection runs the behaviour on its own thread
// with the connected socket; the helpers read one request and write bytes.
// The destructor stops the server, wakes every connection and joins them.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace TestSupport {

class RawHttpServer {
public:
    // One request as it arrived: the request line, the header block and the body.
    struct Request {
        std::string method;
        std::string target;
        std::string head;  // everything before the blank line
        std::string body;
        bool HasHeader(std::string_view name) const {
            std::string lower(head);
            for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string needle = "\r\n";
            for (char c : name) needle += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            needle += ':';
            return lower.find(needle) != std::string::npos;
        }
    };
    using Behaviour = std::function<void(int fd, RawHttpServer& server)>;

    // `backlog` 0 and AcceptNothing() make a server whose connects hang.
    explicit RawHttpServer(Behaviour behaviour, bool accept = true) : behaviour_(std::move(behaviour)) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        ::listen(listenFd_, accept ? 16 : 0);
        if (accept) acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~RawHttpServer() {
        stopping = true;
        ::shutdown(listenFd_, SHUT_RDWR);
        if (acceptor_.joinable()) acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : connections_) t.join();
        for (int fd : filler_) ::close(fd);
        ::close(listenFd_);
    }

    // Fills the accept queue of a server that accepts nothing, so the next
    // connect hangs in its handshake (the kernel drops its SYN).
    void FillBacklog() {
        for (int i = 0; i < 4; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(static_cast<uint16_t>(port));
            ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
            filler_.push_back(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    std::string Url(std::string_view path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
    }

    // Reads one request (head and a Content-Length body); nothing when the
    // peer closed first or the server stops.
    std::optional<Request> ReadRequest(int fd) {
        std::string data;
        char buf[4096];
        std::size_t headEnd;
        while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
            if (!ReadSome(fd, buf, sizeof buf, data)) return std::nullopt;
        }
        Request r;
        r.head = data.substr(0, headEnd);
        std::string rest = data.substr(headEnd + 4);
        auto sp1 = r.head.find(' ');
        auto sp2 = r.head.find(' ', sp1 + 1);
        r.method = r.head.substr(0, sp1);
        r.target = r.head.substr(sp1 + 1, sp2 - sp1 - 1);
        std::size_t length = 0;
        std::string lower(r.head);
        for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (auto at = lower.find("\r\ncontent-length:"); at != std::string::npos)
            length = std::stoul(lower.substr(at + 17));
        while (rest.size() < length) {
            if (!ReadSome(fd, buf, sizeof buf, rest)) return std::nullopt;
        }
        r.body = rest.substr(0, length);
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(r);
        }
        return r;
    }
    static bool Write(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
    static std::string Answer(int status, std::string_view body, std::string_view extraHeaders = {}) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nContent-Type: application/json\r\n" + std::string(extraHeaders) + "\r\n" +
               std::string(body);
    }
    // Waits (in small steps) until the server stops.
    void Hold() {
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::vector<Request> Requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int Connections() const { return accepted_; }

    int port = 0;
    std::atomic<bool> stopping{false};

private:
    bool ReadSome(int fd, char* buf, std::size_t size, std::string& into) {
        for (;;) {
            if (stopping) return false;
            pollfd p{fd, POLLIN, 0};
            int ready = ::poll(&p, 1, 20);
            if (ready == 0) continue;
            ssize_t n = ::recv(fd, buf, size, 0);
            if (n <= 0) return false;
            into.append(buf, static_cast<std::size_t>(n));
            return true;
        }
    }
    void AcceptLoop() {
        while (!stopping) {
            pollfd p{listenFd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            ++accepted_;
            std::lock_guard lock(mutex_);
            open_.push_back(fd);
            connections_.emplace_back([this, fd] {
                behaviour_(fd, *this);
                {
                    std::lock_guard inner(mutex_);
                    std::erase(open_, fd);
                }
                ::close(fd);
            });
        }
    }

    Behaviour behaviour_;
    int listenFd_ = -1;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<int> open_;
    std::vector<int> filler_;
    std::vector<Request> requests_;
    std::atomic<int> accepted_{0};
};

}  // namespace TestSupport
