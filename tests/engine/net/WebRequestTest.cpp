#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/TestHost.h"
#include "engine/net/NetworkPump.h"
#include "engine/net/WebRequest.h"

using namespace Engine;

namespace {

// A real HTTP server on 127.0.0.1 and a free port, on its own thread.
class WebRequestTest : public ::testing::Test {
protected:
    WebRequestTest() {
        server.Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Reply", "first");
            res.set_header("x-other", "second");
            res.set_content(
                req.get_header_value("X-QV-Device-Id") + "|" + req.get_header_value("X-Client-Version"),
                "text/plain");
        });
        server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
            res.set_header("X-Had-Expect", req.has_header("Expect") ? "yes" : "no");
            res.set_content(req.body, "application/octet-stream");
        });
        server.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("PUT:" + req.body, "text/plain");
        });
        server.Delete("/item", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        server.Post("/form", [](const httplib::Request& req, httplib::Response& res) {
            std::string out;
            for (const auto& [k, v] : req.params) out += k + "=" + v + ";";
            res.set_content(out, "text/plain");
        });
        server.Post("/multipart", [](const httplib::Request& req, httplib::Response& res) {
            std::string out =
                req.get_header_value("Content-Type").starts_with("multipart/form-data; boundary=")
                    ? "multipart;"
                    : "other;";
            for (const auto& [name, f] : req.files) {
                out += name + "[" + f.filename + "," + f.content_type + "]=" + f.content + ";";
            }
            res.set_content(out, "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such thing", "text/plain");
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "file:///etc/hostname");
        });
        server.Get("/to-headers", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "/headers");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 500 && !stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        // One request per connection, so stopping the server never waits for
        // an idle kept-alive connection of the client.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~WebRequestTest() override {
        stopping = true;
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    TestHost host;
    httplib::Server server;
    std::atomic<bool> stopping{false};
    int port = 0;
    std::thread thread;
};

int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);  // nothing listens there now
    return ntohs(addr.sin_port);
}

}  // namespace

TEST_F(WebRequestTest, HeadersTravelBothWays) {
    auto request = WebRequest::Get(Url("/headers"));
    request.SetRequestHeader("X-QV-Device-Id", "device-123");
    request.SetRequestHeader("x-qv-device-id", "device-456");  // names ignore case: replaces
    request.SetRequestHeader("X-Client-Version", "1.4.2");
    auto reply = host.Run(request.SendAsync());
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.IsSuccess());
    EXPECT_EQ(reply.error, "");
    EXPECT_EQ(reply.Text(), "device-456|1.4.2");
    EXPECT_EQ(reply.GetResponseHeader("x-reply"), "first");
    EXPECT_EQ(reply.GetResponseHeader("X-OTHER"), "second");
    EXPECT_FALSE(reply.GetResponseHeader("X-Absent"));
    EXPECT_EQ(reply.GetResponseHeader("Content-Type"), "text/plain");
}

// Requests that send the same headers share one header list; each request
// still sends its own values, through repeats, changes and more distinct
// sets than are kept.
TEST_F(WebRequestTest, EachRequestSendsItsOwnHeadersWhenListsAreReused) {
    const std::vector<std::pair<std::string, std::string>> sends = {
        {"a", "1"}, {"a", "1"}, {"a", "2"}, {"b", "2"}, {"a", "1"}, {"c", "3"},
        {"d", "4"}, {"e", "5"}, {"a", "1"}, {"e", "5"}, {"f", ""},  {"a", "1"},
    };
    for (const auto& [device, version] : sends) {
        auto request = WebRequest::Get(Url("/headers"));
        request.SetRequestHeader("X-QV-Device-Id", device);
        if (!version.empty()) request.SetRequestHeader("X-Client-Version", version);
        auto reply = host.Run(request.SendAsync());
        EXPECT_EQ(reply.Text(), device + "|" + version) << device << " " << version;
    }
    // A request without headers after them sends none of theirs.
    auto bare = WebRequest::Get(Url("/headers"));
    EXPECT_EQ(host.Run(bare.SendAsync()).Text(), "|");
}

// Transfers take the handles of ended ones: each request goes out as it was
// made, whatever the one before it on that handle set (method, body,
// headers).
TEST_F(WebRequestTest, AKeptHandleCarriesNothingOfItsLastRequest) {
    struct Step {
        const char* method;
        const char* path;
        const char* body;    // null: none
        const char* device;  // null: no header
        long status;
        const char* reply;
    };
    const Step steps[] = {
        {"PUT", "/echo", "data", nullptr, 200, "PUT:data"},
        {"GET", "/headers", nullptr, nullptr, 200, "|"},
        {"POST", "/echo", "x", "d", 200, "x"},
        {"GET", "/headers", nullptr, nullptr, 200, "|"},
        {"DELETE", "/item", nullptr, "e", 204, ""},
        {"GET", "/headers", nullptr, "f", 200, "f|"},
    };
    for (const auto& step : steps) {
        WebRequest request(Url(step.path), step.method);
        if (step.body) request.SetRawBody(step.body, "text/plain");
        if (step.device) request.SetRequestHeader("X-QV-Device-Id", step.device);
        auto reply = host.Run(request.SendAsync());
        EXPECT_EQ(reply.status, step.status) << step.method << " " << step.path;
        EXPECT_EQ(reply.Text(), step.reply) << step.method << " " << step.path;
    }
}

TEST_F(WebRequestTest, BodiesArriveAsSent) {
    std::string bytes("{\"a\":1}\0\xff", 9);
    auto post = WebRequest::Post(Url("/echo"), bytes, "application/json");
    auto reply = host.Run(post.SendAsync());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, bytes);
    EXPECT_EQ(reply.Bytes().size(), 9u);
    EXPECT_EQ(reply.GetResponseHeader("X-Content-Type"), "application/json");
    EXPECT_EQ(reply.GetResponseHeader("X-Had-Expect"), "no");

    // A body far above the size at which a client would ask for "100 continue".
    std::string big(2 * 1024 * 1024, 'z');
    auto large = WebRequest::Post(Url("/echo"), big, "application/octet-stream");
    auto largeReply = host.Run(large.SendAsync());
    EXPECT_EQ(largeReply.body.size(), big.size());
    EXPECT_EQ(largeReply.GetResponseHeader("X-Had-Expect"), "no");

    WebRequest put(Url("/echo"), "put");
    put.SetRawBody("data", "text/plain");
    EXPECT_EQ(host.Run(put.SendAsync()).Text(), "PUT:data");

    WebRequest del(Url("/item"), "DELETE");
    auto deleted = host.Run(del.SendAsync());
    EXPECT_EQ(deleted.status, 204);
    EXPECT_TRUE(deleted.IsSuccess());
}

TEST_F(WebRequestTest, FormAndMultipartBodiesArriveCorrectly) {
    auto form = WebRequest::PostForm(
        Url("/form"),
        {{"grant_type", "authorization_code"}, {"redirect_uri", "app://cb?x=1&y=2"}, {"code", "a b+c/ü"}});
    EXPECT_EQ(host.Run(form.SendAsync()).Text(),
              "code=a b+c/ü;grant_type=authorization_code;redirect_uri=app://cb?x=1&y=2;");

    MultipartForm parts;
    parts.AddField("kind", "avatar");
    parts.AddFile("file", std::string("\xff\xd8jpeg\0data", 11), "profilepic.jpg", "image/jpg");
    auto multipart = WebRequest::PostMultipart(Url("/multipart"), parts);
    EXPECT_EQ(host.Run(multipart.SendAsync()).Text(),
              "multipart;file[profilepic.jpg,image/jpg]=" + std::string("\xff\xd8jpeg\0data", 11) +
                  ";kind[,]=avatar;");
}

TEST_F(WebRequestTest, ErrorRepliesRedirectsAndRefusedSchemes) {
    auto missing = WebRequest::Get(Url("/missing"));
    auto reply = host.Run(missing.SendAsync());
    EXPECT_EQ(reply.status, 404);
    EXPECT_FALSE(reply.IsSuccess());
    EXPECT_EQ(reply.result, WebResult::ProtocolError);
    EXPECT_EQ(reply.error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(reply.Text(), "no such thing");

    auto redirected = WebRequest::Get(Url("/to-headers"));
    auto followed = host.Run(redirected.SendAsync());
    EXPECT_EQ(followed.status, 200);
    EXPECT_EQ(followed.url, Url("/headers"));
    EXPECT_EQ(followed.GetResponseHeader("X-Reply"), "first");
    EXPECT_FALSE(followed.GetResponseHeader("Location"));  // only the final reply's headers

    // A redirect must not lead the client to read local files.
    auto toFile = WebRequest::Get(Url("/to-file"));
    auto refused = host.Run(toFile.SendAsync());
    EXPECT_EQ(refused.status, 0);
    EXPECT_EQ(refused.transportCode, CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_TRUE(refused.body.empty());
    auto direct = WebRequest::Get("file:///etc/hostname");
    EXPECT_EQ(host.Run(direct.SendAsync()).status, 0);
}

TEST_F(WebRequestTest, NoAnswerGivesStatusZeroWithTheTransportsMessage) {
    auto slow = WebRequest::Get(Url("/slow"));
    slow.SetTimeoutSeconds(0.2);
    auto timedOut = host.Run(slow.SendAsync());
    EXPECT_EQ(timedOut.status, 0);
    EXPECT_EQ(timedOut.result, WebResult::ConnectionError);
    EXPECT_EQ(timedOut.transportCode, CURLE_OPERATION_TIMEDOUT);
    // The transport's detailed text, not only its code's name.
    EXPECT_EQ(timedOut.error.rfind("Operation timed out after ", 0), 0u) << timedOut.error;

    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(UnusedPort()) + "/");
    auto noServer = host.Run(refused.SendAsync());
    EXPECT_EQ(noServer.status, 0);
    EXPECT_EQ(noServer.transportCode, CURLE_COULDNT_CONNECT);
    EXPECT_FALSE(noServer.error.empty());
    EXPECT_FALSE(noServer.IsSuccess());
    EXPECT_EQ(NetworkPump::InFlightCount(), 0u);
}

TEST_F(WebRequestTest, AbortCancelAndShutdownEndTheAwait) {
    struct Case {
        const char* how;
    } cases[] = {{"abort"}, {"cancel"}, {"destroy"}, {"cancelled before send"}};
    for (const auto& c : cases) {
        std::string how = c.how;
        auto request = std::make_unique<WebRequest>(Url("/slow"));
        CancellationTokenSource cts;
        if (how == "cancelled before send") cts.Cancel();
        auto done = Start(request->SendAsync(cts.Token()));
        host.RunFrames(3);
        EXPECT_FALSE(done.IsCompleted() && how != "cancelled before send") << how;
        if (how == "abort") request->Abort();
        if (how == "cancel") cts.Cancel();
        if (how == "destroy") request.reset();
        host.RunFrames(1);
        ASSERT_TRUE(done.IsCompleted()) << how;
        EXPECT_THROW(done.Result(), OperationCanceledException) << how;
        EXPECT_EQ(NetworkPump::InFlightCount(), 0u) << how;
    }

    // Shutting the runtime down releases what is still in flight.
    {
        TestHost other;
        auto request = WebRequest::Get(Url("/slow"));
        auto done = Start(request.SendAsync());
        other.RunFrames(2);
        EXPECT_EQ(NetworkPump::InFlightCount(), 1u);
    }
    EXPECT_EQ(NetworkPump::InFlightCount(), 0u);
}

TEST_F(WebRequestTest, ARequestIsSentOnce) {
    auto request = WebRequest::Get(Url("/headers"));
    host.Run(request.SendAsync());
    EXPECT_THROW((void)request.SendAsync(), std::logic_error);
}

TEST(WebRequest, HeadersThatWouldBreakTheRequestAreRefused) {
    WebRequest request("http://127.0.0.1/");
    EXPECT_THROW(request.SetRequestHeader("X-Id", std::nullopt), std::invalid_argument);
    EXPECT_THROW(request.SetRequestHeader("X-Id", "a\r\nInjected: 1"), std::invalid_argument);
    EXPECT_THROW(request.SetRequestHeader("X-Id", "a\nb"), std::invalid_argument);
    EXPECT_THROW(request.SetRequestHeader("Bad Name", "v"), std::invalid_argument);
    EXPECT_THROW(request.SetRequestHeader("", "v"), std::invalid_argument);
    EXPECT_THROW(request.SetRequestHeader("X:Y", "v"), std::invalid_argument);
    EXPECT_THROW(request.SetMethod("GET /x"), std::invalid_argument);
    EXPECT_FALSE(request.GetRequestHeader("X-Id"));
    request.SetRequestHeader("Authorization", "Bearer abc.def");
    EXPECT_EQ(request.GetRequestHeader("authorization"), "Bearer abc.def");
}

TEST(WebRequest, EscapeURLPercentEncodesUtf8WithPlusForSpace) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"x=1&y=2", "x%3D1%26y%3D2"},
        {"/?#[]@!$'()*,;:", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A"},
        {"ü", "%C3%BC"},
        {"%", "%25"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebRequest::EscapeURL(c.in), c.out) << c.in;
    EXPECT_EQ(WebRequest::EscapeURL(std::string_view("\0\n", 2)), "%00%0A");
    EXPECT_EQ(WebRequest::EncodeForm({{"a b", "c&d"}, {"e", ""}}), "a+b=c%26d&e=");
}
