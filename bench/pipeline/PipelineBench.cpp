// The request pipeline's own cost per request: a GET of a 2 KB reply through
// QuorvelApi (token check, headers, send on the engine's transfer pump,
// version check, reading the reply into its record, hooks) against the same
// GET with bare libcurl on one reused handle, to the same loopback server in
// the same run.
//
// Two clocks:
//  - the virtual clock of the tests (BM_Pipeline, BM_EngineWebRequest), where
//    frames do not sleep and the pump polls the sockets;
//  - the shipped real-clock loop at 60 fps (BM_PipelineRealClock,
//    BM_TenDependentGetsRealClock), where the frame's idle time waits on the
//    sockets. Their requests start in a frame's Update phase, where the
//    product starts its own, and their times are from the start to the
//    caller's resumption (manual time), the latency a player sees.
// The baseline of both is bare libcurl with the same headers and NOSIGNAL,
// plus a Boost.JSON parse of the reply, made
//  - in a tight loop (BM_BareLibcurlWithParse, and BM_TenBareBlockingGets for
//    ten in a row), where neither this thread nor the server ever sleeps;
//  - after a frame's sleep (BM_BareLibcurlWithParseAfterIdle);
//  - in a frame's Update phase of the same shipped loop
//    (BM_BareLibcurlWithParseInFrame, BM_TenBareBlockingGetsInFrame): the
//    like-for-like baseline of a real-clock case, since a 60 fps loop sleeps
//    between frames and a sleeping thread and server answer later.
// Ratios, printed by the real-clock cases against the baselines of the same
// run (the baselines run first), of mean times, with *_median of medians:
// x_frame against the bare GETs in a frame (goals: <= 1.15 for one GET, <= 1.2
// for ten dependent ones), x_bare against the tight loop, x_after_idle
// against the bare GET after a frame's sleep.
// BM_IdleCpuRealClock prints the share of one core the shipped loop uses
// while idle and while a reply is awaited (no busy waiting).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <boost/json.hpp>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/system/Application.h"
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
        // A reply that takes half a second (the client waits on its socket).
        server.Get("/v1/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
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

class SlowRequest : public Requests::GetRequest<NWEmptyPayload> {
protected:
    std::optional<std::string> Path() const override { return std::string("/slow"); }
};

// Per-iteration times (seconds) of the baselines, kept for the ratios of the
// real-clock cases later in the same run.
struct Times {
    std::vector<double> seconds;
    double Mean() const {
        double sum = 0;
        for (double s : seconds) sum += s;
        return seconds.empty() ? 0 : sum / static_cast<double>(seconds.size());
    }
    double Median() const {
        if (seconds.empty()) return 0;
        std::vector<double> sorted = seconds;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
        return sorted[sorted.size() / 2];
    }
};
Times g_bareWithParse, g_tenBare, g_bareAfterIdle, g_bareInFrame, g_tenBareInFrame;

// The ratios of `own` to the baseline `base`, as counters.
void SetRatios(benchmark::State& state, const Times& own, const Times& base, const Times* afterIdle) {
    if (base.seconds.empty() || own.seconds.empty()) return;
    state.counters["x_bare"] = benchmark::Counter(own.Mean() / base.Mean());
    state.counters["x_bare_median"] = benchmark::Counter(own.Median() / base.Median());
    if (afterIdle && !afterIdle->seconds.empty())
        state.counters["x_after_idle"] = benchmark::Counter(own.Mean() / afterIdle->Mean());
}

// The ratios to the bare GETs made at the same place of the same loop: the
// like-for-like baseline of a real-clock case.
void SetFrameRatios(benchmark::State& state, const Times& own, const Times& base) {
    if (base.seconds.empty() || own.seconds.empty()) return;
    state.counters["x_frame"] = benchmark::Counter(own.Mean() / base.Mean());
    state.counters["x_frame_median"] = benchmark::Counter(own.Median() / base.Median());
}

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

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

// The pipeline's headers, as a bare client would send them.
curl_slist* PipelineHeaders() {
    curl_slist* list = nullptr;
    for (const std::string& line :
         {std::string("X-QV-Device-Id: bench-device"), std::string("X-QV-Client-Version: 1.4.2"),
          std::string("X-QV-Server-Version: 3.0"),
          "X-QV-OS-Version: " + Engine::Application::OperatingSystem()}) {
        list = curl_slist_append(list, line.c_str());
    }
    return list;
}

// One blocking GET with the pipeline's headers and a parse of its reply.
struct BareClient {
    BareClient() : url(Server().Host() + "/v1/probe"), headers(PipelineHeaders()) {
        easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    }
    ~BareClient() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
    bool Get() {
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK || body.size() < 2000) return false;
        boost::json::value parsed = boost::json::parse(body);
        benchmark::DoNotOptimize(parsed);
        return parsed.is_object();
    }
    std::string url;
    curl_slist* headers;
    CURL* easy;
    std::string body;
};

void BM_BareLibcurlWithParse(benchmark::State& state) {
    BareClient client;
    using Clock = std::chrono::steady_clock;
    g_bareWithParse.seconds.clear();
    for (auto _ : state) {
        const auto started = Clock::now();
        if (!client.Get()) state.SkipWithError("the GET failed");
        g_bareWithParse.seconds.push_back(std::chrono::duration<double>(Clock::now() - started).count());
    }
}
BENCHMARK(BM_BareLibcurlWithParse)->Unit(benchmark::kMicrosecond);

void BM_TenBareBlockingGets(benchmark::State& state) {
    BareClient client;
    using Clock = std::chrono::steady_clock;
    g_tenBare.seconds.clear();
    for (auto _ : state) {
        const auto started = Clock::now();
        for (int i = 0; i < 10; ++i) {
            if (!client.Get()) state.SkipWithError("the GET failed");
        }
        g_tenBare.seconds.push_back(std::chrono::duration<double>(Clock::now() - started).count());
    }
}
BENCHMARK(BM_TenBareBlockingGets)->Unit(benchmark::kMicrosecond);

// The baseline as the frame loop meets it: each GET after the thread slept
// the rest of a 60 fps frame, as a client between frames does (a thread and
// a server woken from a sleep answer later than ones that never slept).
void BM_BareLibcurlWithParseAfterIdle(benchmark::State& state) {
    BareClient client;
    using Clock = std::chrono::steady_clock;
    g_bareAfterIdle.seconds.clear();
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
        const auto started = Clock::now();
        if (!client.Get()) state.SkipWithError("the GET failed");
        const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
        state.SetIterationTime(seconds);
        g_bareAfterIdle.seconds.push_back(seconds);
    }
}
BENCHMARK(BM_BareLibcurlWithParseAfterIdle)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// Runs the shipped loop (the real clock at 60 fps) for `state`'s iterations,
// one case at a time: `start(end)` runs in a frame's Update phase, the place
// where the product starts its requests (a scene's or a handler's code), after
// that frame's idle wait, and calls `end(seconds, ok)` once its case is over.
// The next case starts in the Update of the first frame after that, which for
// a chain that ends in the idle wait before a frame is that same frame: every
// case here, bare or not, starts once a frame. (Spacing matters: the test
// server waits for the next request on a kept-alive connection in polls with
// naps between them, so requests spaced two frames apart would meet a nap that
// requests spaced one frame apart never do.)
using EndCase = std::function<void(double seconds, bool ok)>;
Times RunInFrames(benchmark::State& state, const std::function<void(EndCase)>& start) {
    Engine::RuntimeOptions options;
    options.virtualClock = false;
    options.targetFrameRate = 60;
    Engine::Runtime::Init(options);
    const auto total = static_cast<std::size_t>(state.max_iterations);
    Times times;
    std::size_t started = 0;
    bool running = false, failed = false;
    EndCase end = [&](double seconds, bool ok) {
        running = false;
        failed = failed || !ok;
        times.seconds.push_back(seconds);
    };
    auto update = Engine::Runtime::OnPhase(Engine::Phase::Update).Add([&] {
        if (running || failed || started >= total) return;
        running = true;
        ++started;
        start(end);
    });
    std::size_t index = 0;
    for (auto _ : state) {
        for (int frames = 0; times.seconds.size() <= index && !failed && frames < 600; ++frames)
            Engine::Runtime::RunFrame();
        if (times.seconds.size() <= index || failed) {
            state.SkipWithError("the requests failed");
            break;
        }
        state.SetIterationTime(times.seconds[index++]);
    }
    Engine::Runtime::Shutdown();
    return times;
}

// The bare baseline on the shipped loop: `count` blocking GETs (with the
// parse) in a row, started in a frame's Update like the pipeline's below.
Times RunBareInFrames(benchmark::State& state, int count) {
    BareClient client;
    using Clock = std::chrono::steady_clock;
    return RunInFrames(state, [&](const EndCase& end) {
        const auto started = Clock::now();
        bool ok = true;
        for (int i = 0; i < count; ++i) ok = client.Get() && ok;
        end(std::chrono::duration<double>(Clock::now() - started).count(), ok);
    });
}

void BM_BareLibcurlWithParseInFrame(benchmark::State& state) {
    g_bareInFrame = RunBareInFrames(state, 1);
}
BENCHMARK(BM_BareLibcurlWithParseInFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_TenBareBlockingGetsInFrame(benchmark::State& state) {
    g_tenBareInFrame = RunBareInFrames(state, 10);
}
BENCHMARK(BM_TenBareBlockingGetsInFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The pipeline on the shipped loop: a chain of `count` dependent GETs started
// in a frame's Update; the time is from the start to the moment the caller
// resumes after the last reply.
Times RunRealClockChain(benchmark::State& state, int count) {
    ApplicationConfigData config;
    config.ServerHostUrl = Server().Host();
    config.ApiVersion = "/v1";
    config.MinServerVersion = "3.0";
    auto api = std::make_shared<QuorvelApi>(config, nullptr, std::make_shared<Services::FakeAuthService>());
    QuorvelClientInfo::CurrentClientVersion = "1.4.2";
    using Clock = std::chrono::steady_clock;
    auto chain = [](std::shared_ptr<QuorvelApi> client, int n, Clock::time_point started,
                    EndCase end) -> Engine::Task<void> {
        bool ok = true;
        try {
            for (int i = 0; i < n; ++i)
                co_await client->ExecuteRequest(std::make_shared<ProbeRequest>(), "Bench", "bench", 1);
        } catch (...) {
            ok = false;
        }
        end(std::chrono::duration<double>(Clock::now() - started).count(), ok);
    };
    return RunInFrames(state,
                       [&](const EndCase& end) { Engine::Start(chain(api, count, Clock::now(), end)); });
}

void BM_PipelineRealClock(benchmark::State& state) {
    const Times own = RunRealClockChain(state, 1);
    SetRatios(state, own, g_bareWithParse, &g_bareAfterIdle);
    SetFrameRatios(state, own, g_bareInFrame);
}
BENCHMARK(BM_PipelineRealClock)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_TenDependentGetsRealClock(benchmark::State& state) {
    const Times own = RunRealClockChain(state, 10);
    SetRatios(state, own, g_tenBare, nullptr);
    SetFrameRatios(state, own, g_tenBareInFrame);
}
BENCHMARK(BM_TenDependentGetsRealClock)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The shipped loop's own CPU use (its thread's CPU time over the wall time)
// over one second at 60 fps: with nothing in flight (cpu_share_idle), and
// while a reply that takes half a second is awaited (cpu_share_waiting).
void BM_IdleCpuRealClock(benchmark::State& state) {
    Engine::RuntimeOptions options;
    options.virtualClock = false;
    options.targetFrameRate = 60;
    Engine::Runtime::Init(options);
    ApplicationConfigData config;
    config.ServerHostUrl = Server().Host();
    config.ApiVersion = "/v1";
    config.MinServerVersion = "3.0";
    auto api = std::make_shared<QuorvelApi>(config, nullptr, std::make_shared<Services::FakeAuthService>());
    QuorvelClientInfo::CurrentClientVersion = "1.4.2";
    using Clock = std::chrono::steady_clock;
    auto share = [](auto&& frames) {
        const double cpu0 = ThreadCpuSeconds();
        const auto wall0 = Clock::now();
        frames();
        return (ThreadCpuSeconds() - cpu0) / std::chrono::duration<double>(Clock::now() - wall0).count();
    };
    double idle = 0, waiting = 0;
    for (auto _ : state) {
        idle = share([] {
            for (int i = 0; i < 60; ++i) Engine::Runtime::RunFrame();
        });
        auto done = Engine::Start(api->ExecuteRequest(std::make_shared<SlowRequest>(), "Bench", "bench", 1));
        waiting = share([&] {
            for (int i = 0; i < 60 && !done.IsCompleted(); ++i) Engine::Runtime::RunFrame();
        });
        for (int i = 0; i < 120 && !done.IsCompleted(); ++i) Engine::Runtime::RunFrame();
        if (!done.IsCompleted() || done.IsFaulted()) state.SkipWithError("the slow request failed");
    }
    state.counters["cpu_share_idle"] = benchmark::Counter(idle);
    state.counters["cpu_share_waiting"] = benchmark::Counter(waiting);
    Engine::Runtime::Shutdown();
}
BENCHMARK(BM_IdleCpuRealClock)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
