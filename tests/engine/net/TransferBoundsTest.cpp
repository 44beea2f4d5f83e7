// What bounds a transfer against a peer that misbehaves: a connect that
// hangs, a server that stalls or trickles, a reply past the size limit, a
// redirect from https to http, a reused connection closed after reading, and
// an empty POST's headers. The peers are raw sockets on 127.0.0.1.

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/TestHost.h"
#include "engine/net/NetworkPump.h"
#include "engine/net/WebRequest.h"
#include "support/RawHttpServer.h"

using namespace Engine;
using TestSupport::RawHttpServer;

namespace {

// Tight bounds, so the misbehaving peers are cut off in about a second.
TransferLimits Tight() {
    TransferLimits limits;
    limits.connectTimeoutSeconds = 0.5;
    limits.lowSpeedBytesPerSecond = 64;
    limits.lowSpeedSeconds = 1;
    limits.maxReplyBytes = 1000;
    return limits;
}

// Runs one request to its end (the virtual clock polls the sockets between frames).
WebResponse Send(TestHost& host, WebRequest& request) {
    auto done = Start(request.SendAsync());
    EXPECT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 600)) << "the request did not end";
    return done.Result();
}

TEST(TransferBounds, StalledTricklingAndUnreachableServersEndWithinTheirBounds) {
    TestHost host;
    RawHttpServer stalled([](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd)) s.Hold();
    });
    RawHttpServer trickling([](int fd, RawHttpServer& s) {
        if (!s.ReadRequest(fd)) return;
        RawHttpServer::Write(fd, "HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n");
        while (!s.stopping && RawHttpServer::Write(fd, "x"))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    });
    RawHttpServer deaf([](int, RawHttpServer&) {}, /*accept=*/false);
    deaf.FillBacklog();

    struct Case {
        const char* name;
        std::string url;
        const char* errorStart;
        bool connected;
    } cases[] = {
        {"stalled after reading", stalled.Url("/"), "Operation too slow", true},
        {"trickling", trickling.Url("/"), "Operation too slow", true},
        {"connect hangs", deaf.Url("/"), "Failed to connect", false},
    };
    for (const auto& c : cases) {
        auto request = WebRequest::Get(c.url);
        request.SetLimits(Tight());
        auto reply = Send(host, request);
        EXPECT_EQ(reply.status, 0) << c.name;
        EXPECT_EQ(reply.result, WebResult::ConnectionError) << c.name;
        EXPECT_EQ(reply.transportCode, CURLE_OPERATION_TIMEDOUT) << c.name;
        // The transport words a connect time-out in one of two ways,
        // depending on where in the connect it fell.
        const bool worded = reply.error.rfind(c.errorStart, 0) == 0 ||
                            (!c.connected && reply.error.rfind("Connection timeout after ", 0) == 0);
        EXPECT_TRUE(worded) << c.name << ": " << reply.error;
        EXPECT_EQ(reply.connected, c.connected) << c.name;
    }
    EXPECT_EQ(NetworkPump::InFlightCount(), 0u);
}

TEST(TransferBounds, TheDefaultsBoundConnectAndSpeed) {
    const TransferLimits defaults = WebRequest::DefaultLimits();
    EXPECT_GT(defaults.connectTimeoutSeconds, 0);
    EXPECT_GT(defaults.lowSpeedSeconds, 0);
    EXPECT_GT(defaults.lowSpeedBytesPerSecond, 0);
    EXPECT_GE(defaults.maxReplyBytes, 16u * 1024 * 1024);  // the largest asset download fits

    // The setting is what a new request starts with.
    WebRequest::SetDefaultLimits(Tight());
    EXPECT_EQ(WebRequest::Get("http://127.0.0.1/").Limits().maxReplyBytes, 1000u);
    WebRequest::SetDefaultLimits(defaults);
}

TEST(TransferBounds, RepliesPastTheLimitAreRefusedAnnouncedOrNot) {
    TestHost host;
    const std::string big(1500, 'x');
    RawHttpServer announced([&](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd)) RawHttpServer::Write(fd, RawHttpServer::Answer(200, big));
    });
    // Chunked: the size is known only by counting what arrives.
    RawHttpServer chunked([&](int fd, RawHttpServer& s) {
        if (!s.ReadRequest(fd)) return;
        RawHttpServer::Write(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        for (int i = 0; i < 3; ++i) RawHttpServer::Write(fd, "1f4\r\n" + std::string(500, 'y') + "\r\n");
        RawHttpServer::Write(fd, "0\r\n\r\n");
    });
    for (RawHttpServer* server : {&announced, &chunked}) {
        auto request = WebRequest::Get(server->Url("/big"));
        request.SetLimits(Tight());
        auto reply = Send(host, request);
        EXPECT_EQ(reply.status, 0);
        EXPECT_EQ(reply.result, WebResult::ConnectionError);
        EXPECT_EQ(reply.error, "The reply is larger than the limit of 1000 bytes");
        EXPECT_TRUE(reply.body.empty());
    }

    // At the limit it arrives whole.
    const std::string fits(1000, 'z');
    RawHttpServer exact([&](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd)) RawHttpServer::Write(fd, RawHttpServer::Answer(200, fits));
    });
    auto request = WebRequest::Get(exact.Url("/fits"));
    request.SetLimits(Tight());
    auto reply = Send(host, request);
    EXPECT_TRUE(reply.IsSuccess()) << reply.error;
    EXPECT_EQ(reply.body, fits);
}

// A self-signed certificate for 127.0.0.1 in a temporary folder.
struct SelfSigned {
    SelfSigned() {
        dir = std::filesystem::temp_directory_path() / ("webrequest-tls-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        cert = (dir / "cert.pem").string();
        key = (dir / "key.pem").string();
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1 -keyout " +
            key + " -out " + cert + " >/dev/null 2>&1";
        made = std::system(command.c_str()) == 0;
    }
    ~SelfSigned() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string cert, key;
    bool made = false;
};

TEST(TransferBounds, ARedirectFromHttpsToHttpIsRefusedAndNothingReachesTheHttpHost) {
    SelfSigned tls;
    ASSERT_TRUE(tls.made) << "openssl could not make a test certificate";
    httplib::Server plain;
    std::atomic<int> plainHits{0};
    plain.Get(".*", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("cleartext", "text/plain");
    });
    const int plainPort = plain.bind_to_any_port("127.0.0.1");
    std::thread plainThread([&] { plain.listen_after_bind(); });

    httplib::SSLServer secure(tls.cert.c_str(), tls.key.c_str());
    secure.Get("/down", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "http://127.0.0.1:" + std::to_string(plainPort) + "/landed");
    });
    secure.Get("/up", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", "/landed");
    });
    secure.Get("/landed", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secure", "text/plain");
    });
    const int securePort = secure.bind_to_any_port("127.0.0.1");
    std::thread secureThread([&] { secure.listen_after_bind(); });
    while (!plain.is_running() || !secure.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    WebRequest::SetTrustedCertificatesFile(tls.cert);
    {
        TestHost host;
        const std::string base = "https://127.0.0.1:" + std::to_string(securePort);
        auto down = WebRequest::Get(base + "/down");
        auto refused = Send(host, down);
        EXPECT_EQ(refused.status, 0);
        EXPECT_EQ(refused.result, WebResult::ConnectionError);
        EXPECT_EQ(refused.error, "Refused a redirect from https to http");
        EXPECT_TRUE(refused.connected);  // the first request did go out
        EXPECT_EQ(plainHits.load(), 0);

        // https to https is followed as before.
        auto up = WebRequest::Get(base + "/up");
        auto followed = Send(host, up);
        EXPECT_TRUE(followed.IsSuccess()) << followed.error;
        EXPECT_EQ(followed.body, "secure");
        EXPECT_EQ(followed.redirects, 1);
    }
    WebRequest::SetTrustedCertificatesFile({});
    secure.stop();
    plain.stop();
    secureThread.join();
    plainThread.join();
}

TEST(TransferBounds, NoRedirectsMeansA3xxIsAnErrorWithItsStatus) {
    TestHost host;
    RawHttpServer other([](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd)) RawHttpServer::Write(fd, RawHttpServer::Answer(200, "{}"));
    });
    RawHttpServer redirecting([&](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd))
            RawHttpServer::Write(fd,
                                 RawHttpServer::Answer(307, "", "Location: " + other.Url("/there") + "\r\n"));
    });
    auto request = WebRequest::Post(redirecting.Url("/here"), R"({"a":1})", "application/json");
    request.SetMaxRedirects(0);
    auto reply = Send(host, request);
    EXPECT_EQ(reply.status, 307);
    EXPECT_EQ(reply.result, WebResult::ProtocolError);
    EXPECT_EQ(reply.error, "HTTP/1.1 307 X");
    EXPECT_TRUE(other.Requests().empty());
}

// Keeps each connection open for more requests: GETs are answered, a POST is
// read and the connection closed without an answer.
void AnswerGetsDropPosts(int fd, RawHttpServer& s) {
    while (auto request = s.ReadRequest(fd)) {
        if (request->method == "POST") return;
        RawHttpServer::Write(fd, RawHttpServer::Answer(200, "{}"));
    }
}

TEST(TransferBounds, AFreshConnectionRequestIsNotSentAgainWhenAReusedConnectionDrops) {
    for (bool fresh : {false, true}) {
        TestHost host;
        RawHttpServer server(AnswerGetsDropPosts);
        auto warmUp = WebRequest::Get(server.Url("/warm"));
        ASSERT_TRUE(Send(host, warmUp).IsSuccess());
        auto post = WebRequest::Post(server.Url("/pay"), R"({"amount":5})", "application/json");
        post.SetFreshConnection(fresh);
        auto reply = Send(host, post);
        EXPECT_EQ(reply.status, 0);
        EXPECT_TRUE(reply.connected);
        int posts = 0;
        for (const auto& r : server.Requests()) posts += r.method == "POST";
        // The transport alone resends on a reused connection; a fresh one never.
        EXPECT_EQ(posts, fresh ? 1 : 2) << (fresh ? "fresh" : "reused");
    }
}

TEST(TransferBounds, AnEmptyPostCarriesNoContentType) {
    TestHost host;
    RawHttpServer server([](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd)) RawHttpServer::Write(fd, RawHttpServer::Answer(200, "{}"));
    });
    auto empty = WebRequest(server.Url("/empty"), "POST");
    ASSERT_TRUE(Send(host, empty).IsSuccess());
    auto typed = WebRequest::Post(server.Url("/typed"), "{}", "application/json");
    ASSERT_TRUE(Send(host, typed).IsSuccess());
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].HasHeader("Content-Type")) << requests[0].head;
    EXPECT_NE(requests[1].head.find("Content-Type: application/json"), std::string::npos);
}

}  // namespace

namespace {

TEST(TransferBounds, ARequestCancelledBeforeItsSendNeverConnects) {
    TestHost host;
    RawHttpServer server([](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd)) RawHttpServer::Write(fd, RawHttpServer::Answer(200, "{}"));
    });
    CancellationTokenSource cts;
    cts.Cancel();
    auto request = WebRequest::Post(server.Url("/pay"), R"({"amount":5})", "application/json");
    auto done = Start(request.SendAsync(cts.Token()));
    host.RunFrames(10);
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_THROW(done.Result(), OperationCanceledException);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(NetworkPump::InFlightCount(), 0u);
}

}  // namespace
