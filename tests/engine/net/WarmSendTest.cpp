// A warm request's send takes nothing from the heap on the calling thread:
// its transfer comes from the coroutine frame pool, its header lines are
// built in a buffer that keeps its room (and the list of the same lines is
// reused), its body moves into the transfer, the pump's list of transfers
// keeps its room and the cancellation's callback fits in place.
//
// The peer is a listening socket that never accepts: the connection is made
// by the kernel and no server thread allocates while the send is counted.
//
// A warm reply is read without the heap too, all of it within the counted
// call: its header fields, its body (taken at its announced size in the room
// an earlier body gave back) and its final URL. The peer that answers is a
// thread that only reads and writes its sockets. A finished transfer goes
// back to the pool while its request lives on.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/TestHost.h"
#include "engine/net/NetworkPump.h"
#include "engine/net/WebRequest.h"
#include "support/AllocationCounter.h"

using namespace Engine;

namespace {

// A listening TCP socket on a free port of 127.0.0.1.
int ListenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&at), size) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) != 0)
        ADD_FAILURE() << "no listening socket";
    port = ntohs(at.sin_port);
    return fd;
}

// A TCP port on 127.0.0.1 that takes connections into its backlog only.
class SilentListener {
public:
    SilentListener() { fd_ = ListenOnLoopback(port_); }
    ~SilentListener() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A TCP port on 127.0.0.1 that answers every request with one fixed reply
// and closes the connection. Its thread touches no heap once started.
class FixedReplyPeer {
public:
    explicit FixedReplyPeer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ListenOnLoopback(port_);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FixedReplyPeer() {
        stop_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Serve() {
        while (!stop_) {
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            // The request's head, up to its blank line (the requests here have no body).
            char buffer[4096];
            std::size_t got = 0;
            while (got < sizeof buffer) {
                const ssize_t n = ::read(c, buffer + got, sizeof buffer - got);
                if (n <= 0) break;
                got += static_cast<std::size_t>(n);
                if (std::string_view(buffer, got).find("\r\n\r\n") != std::string_view::npos) break;
            }
            for (std::size_t sent = 0; sent < reply_.size();) {
                const ssize_t n = ::write(c, reply_.data() + sent, reply_.size() - sent);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(c);
        }
    }

    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST(WarmSendTest, AWarmReplyIsReadWithoutTheHeap) {
    TestHost host;
    // A match's record as the server answers an event: far longer than a
    // short string, under the recycler's largest kept room.
    const std::string body = "{\"record\":\"" + std::string(1800, 'r') + "\"}";
    FixedReplyPeer peer("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-QV-Server-Version: 0.1.0\r\n"
                        "Content-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    const std::string url = peer.Url("/v1/games/match-with-a-rather-long-identifier-17/event");
    long made = -1;
    // Every request lives on after its reply, as a request object keeps its
    // web request to cancel it: a finished transfer's room goes back all the same.
    std::vector<std::unique_ptr<WebRequest>> kept;
    kept.reserve(5);
    // The first replies fill the pool, the handle list, the header lists and
    // the recycler.
    for (int i = 0; i < 5; ++i) {
        WebRequest& request = *kept.emplace_back(std::make_unique<WebRequest>(url, "GET"));
        request.SetRequestHeader("Authorization", "Bearer a-token-longer-than-a-short-string");
        request.SetMaxRedirects(0);
        request.SetTimeoutSeconds(10);
        std::size_t length = 0;
        std::size_t fields = 0;
        std::size_t urlLength = 0;
        long status = 0;
        AllocationCounter::Start();
        {
            auto reply = Start(request.SendAsync({}));
            for (int frame = 0; frame < 10000 && !reply.IsCompleted(); ++frame) host.RunFrames(1);
            if (reply.IsCompleted()) {
                const WebResponse& r = reply.Result();
                status = r.status;
                length = r.body.size();
                fields = r.headers.Size();
                urlLength = r.url.size();
            }
        }
        made = AllocationCounter::Stop();
        ASSERT_EQ(status, 200) << "round " << i;
        EXPECT_EQ(length, body.size());
        EXPECT_EQ(fields, 4u);
        EXPECT_EQ(urlLength, url.size());
    }
    EXPECT_EQ(made, 0);
}

TEST(WarmSendTest, AWarmSendAllocatesNothing) {
    TestHost host;
    SilentListener peer;
    struct Case {
        const char* name;
        std::function<WebRequest()> make;
    };
    const Case cases[] = {
        {"a GET with the client's headers",
         [&] {
             WebRequest r(peer.Url("/v1/games/match-1"), "GET");
             r.SetRequestHeader("Authorization", "Bearer a-token-longer-than-a-short-string");
             r.SetRequestHeader("X-QV-Client-Version", "1.4.2");
             r.SetMaxRedirects(0);
             r.SetTimeoutSeconds(30);
             return r;
         }},
        {"a POST of a match's event, sent at most once",
         [&] {
             WebRequest r(peer.Url("/v1/games/match-1/event"), "POST");
             r.SetRequestHeader("Authorization", "Bearer a-token-longer-than-a-short-string");
             r.SetRequestHeader("Content-Type", "application/json");
             r.SetRawBody(R"({"event":{"type":"ackResult"},"padding":"longer than a short string"})",
                          "application/json");
             r.SetFreshConnection(true);
             r.SetMaxRedirects(0);
             return r;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        long made = -1;
        // The first sends fill the pool, the handle list and the header lists.
        for (int i = 0; i < 4; ++i) {
            CancellationTokenSource cancel;
            WebRequest request = c.make();
            AllocationCounter::Start();
            Task<WebResponse> reply = request.SendAsync(cancel.Token());
            made = AllocationCounter::Stop();
            EXPECT_EQ(NetworkPump::InFlightCount(), 1u);
            cancel.Cancel();  // the cancellation's callback reaches the transfer
            EXPECT_EQ(NetworkPump::InFlightCount(), 0u);
            host.RunFrames(1);
        }
        EXPECT_EQ(made, 0);
    }
}
