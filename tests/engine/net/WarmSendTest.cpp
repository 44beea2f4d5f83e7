// A warm request's send takes nothing from the heap on the calling thread:
// its transfer comes from the coroutine frame pool, its header lines are
// built in a buffer that keeps its room (and the list of the same lines is
// reused), its body moves into the transfer, the pump's list of transfers
// keeps its room and the cancellation's callback fits in place.
//
// The peer is a listening socket that never accepts: the connection is made
// by the kernel and no server thread allocates while the send is counted.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "engine/core/Cancellation.h"
#include "engine/core/TestHost.h"
#include "engine/net/NetworkPump.h"
#include "engine/net/WebRequest.h"
#include "support/AllocationCounter.h"

using namespace Engine;

namespace {

// A TCP port on 127.0.0.1 that takes connections into its backlog only.
class SilentListener {
public:
    SilentListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof at;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&at), size) != 0 || ::listen(fd_, 64) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&at), &size) != 0)
            ADD_FAILURE() << "no listening socket";
        port_ = ntohs(at.sin_port);
    }
    ~SilentListener() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int fd_ = -1;
    int port_ = 0;
};

}  // namespace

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
