// The request pipeline's own cost per request: a GET of a 2 KB reply through
// QuorvelApi (token check, headers, send on the engine's transfer pump,
// version check, reading the reply into its record, hooks) against the same
// GET with bare libcurl on one reused handle, to the same loopback server in
// the same run. Compare the two times: BM_Pipeline / BM_BareLibcurl.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/TestHost.h"
#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/QuorvelClientInfo.h"
#include "src/Shared/Services/Implementations/FakeAuthService.h"

namespace {

using namespace Quorvel::Common;
using namespace Quorvel::Common::Networking;

std::string ReplyBody() {
    std::string items;
    while (items.size() < 2000) items += R"({"name":"item","amount":12345},)";
    items.pop_back();
    return R"({"success":true,"data":{"items":[)" + items + "]}}";
}

class LoopbackServer {
public:
    LoopbackServer() : body(ReplyBody()) {
        server.Get("/v1/probe", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-QV-Client-Version", "1.0");
            res.set_header("X-QV-Server-Version", "3.0");
            res.set_content(body, "application/json");
        });
        server.set_keep_alive_max_count(1000000);
        server.set_tcp_nodelay(true);  // no delayed-ACK stall on loopback
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        server.stop();
        thread.join();
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::string body;
    int port = 0;

private:
    httplib::Server server;
    std::thread thread;
};

LoopbackServer& Server() {
    static LoopbackServer server;
    return server;
}

class ProbeRequest : public Requests::GetRequest<NWEmptyPayload> {
protected:
    std::optional<std::string> Path() const override { return std::string("/probe"); }
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void BM_BareLibcurl(benchmark::State& state) {
    const std::string url = Server().Host() + "/v1/probe";
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK || body.size() < 2000) state.SkipWithError("the GET failed");
        benchmark::DoNotOptimize(body);
    }
    curl_easy_cleanup(easy);
}
BENCHMARK(BM_BareLibcurl)->Unit(benchmark::kMicrosecond);

// The engine's web request alone: the transport that the pipeline sends on.
void BM_EngineWebRequest(benchmark::State& state) {
    Engine::TestHost host;
    const std::string url = Server().Host() + "/v1/probe";
    for (auto _ : state) {
        auto get = [](std::string u) -> Engine::Task<std::size_t> {
            Engine::WebRequest request = Engine::WebRequest::Get(std::move(u));
            Engine::WebResponse reply = co_await request.SendAsync();
            co_return reply.body.size();
        };
        auto done = Engine::Start(get(url));
        host.RunUntil([&] { return done.IsCompleted(); }, 30);
        if (!done.IsCompleted() || done.IsFaulted() || done.Result() < 2000)
            state.SkipWithError("the GET failed");
    }
}
BENCHMARK(BM_EngineWebRequest)->Unit(benchmark::kMicrosecond);

void BM_Pipeline(benchmark::State& state) {
    Engine::TestHost host;
    ApplicationConfigData config;
    config.ServerHostUrl = Server().Host();
    config.ApiVersion = "/v1";
    config.MinServerVersion = "3.0";
    auto api = std::make_shared<QuorvelApi>(config, nullptr, std::make_shared<Services::FakeAuthService>());
    QuorvelClientInfo::CurrentClientVersion = "1.4.2";
    for (auto _ : state) {
        auto done = Engine::Start(api->ExecuteRequest(std::make_shared<ProbeRequest>(), "Bench", "bench", 1));
        host.RunUntil([&] { return done.IsCompleted(); }, 30);
        if (!done.IsCompleted() || done.IsFaulted()) state.SkipWithError("the request failed");
    }
}
BENCHMARK(BM_Pipeline)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
