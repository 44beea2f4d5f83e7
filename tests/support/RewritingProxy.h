#pragma once
// RewritingProxy: a real HTTP server on 127.0.0.1 (a free port) that passes
// every request on to another server and hands its reply back, after the
// test's rewrite of the reply's body: a reply no seed holds (an event with
// tens of thousands of prizes) made from a real one. The rewrite runs on the
// proxy's own threads; it sees the request's method and path (without the
// query) and the reply's status and body, and returns the body to send, or
// drops the reply: the server has handled the request, and the client's
// connection is then shut down without a word (a reply lost on its way).

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace TestSupport {

class RewritingProxy {
public:
    struct Reply {
        int status = 0;
        std::string body;
        bool drop = false;  // set by the rewrite: no reply at all reaches the client
    };
    using Rewrite = std::function<void(const std::string& method, const std::string& path, Reply& reply)>;

    RewritingProxy(std::string target, Rewrite rewrite)
        : target(std::move(target)), rewrite(std::move(rewrite)) {
        auto pass = [this](const httplib::Request& req, httplib::Response& res) { Pass(req, res); };
        server.Get(".*", pass);
        server.Post(".*", pass);
        server.Put(".*", pass);
        server.Delete(".*", pass);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~RewritingProxy() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
    RewritingProxy(const RewritingProxy&) = delete;
    RewritingProxy& operator=(const RewritingProxy&) = delete;

    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    void Pass(const httplib::Request& req, httplib::Response& res) {
        httplib::Client client(target);
        client.set_read_timeout(30, 0);
        httplib::Headers headers;
        for (const auto& [name, value] : req.headers)
            if (name != "Host" && name != "Content-Length" && name != "REMOTE_ADDR" &&
                name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
                headers.emplace(name, value);
        std::string target_path = req.path;
        if (!req.params.empty()) target_path = httplib::append_query_params(req.path, req.params);
        const auto type = req.get_header_value("Content-Type");
        httplib::Result result = req.method == "GET"    ? client.Get(target_path, headers)
                                 : req.method == "POST" ? client.Post(target_path, headers, req.body, type)
                                 : req.method == "PUT"  ? client.Put(target_path, headers, req.body, type)
                                                        : client.Delete(target_path, headers, req.body, type);
        if (!result) {
            res.status = 502;
            return;
        }
        Reply reply{result->status, result->body};
        if (rewrite) rewrite(req.method, req.path, reply);
        if (reply.drop) {
            Drop(req);
            return;
        }
        res.status = reply.status;
        const auto replyType = result->get_header_value("Content-Type");
        res.set_content(reply.body, replyType.empty() ? "application/json" : replyType);
    }

    // Shuts down the client's connection of `req`. The library does not hand
    // its handlers the socket: it is the one of this process whose two
    // addresses are the request's. Shut down, not closed: the library still
    // owns the descriptor, fails to write the answer and closes it.
    static void Drop(const httplib::Request& req) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
            const std::string name = entry.path().filename().string();
            char* end = nullptr;
            const long fd = std::strtol(name.c_str(), &end, 10);
            if (end == name.c_str() || *end != '\0') continue;
            sockaddr_in local{}, peer{};
            socklen_t localLen = sizeof local, peerLen = sizeof peer;
            if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0 ||
                getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0 ||
                local.sin_family != AF_INET || peer.sin_family != AF_INET)
                continue;
            if (ntohs(local.sin_port) == req.local_port && ntohs(peer.sin_port) == req.remote_port) {
                shutdown(static_cast<int>(fd), SHUT_RDWR);
                return;
            }
        }
    }

    std::string target;
    Rewrite rewrite;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

}  // namespace TestSupport
