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
//  - in a frame's Update phase of the same shipped loop, in turn with the
//    pipeline's (printed by the real-clock cases as bare_frame_us): the
//    like-for-like baseline of a real-clock case, since a 60 fps loop sleeps
//    between frames and a sleeping thread and server answer later.
// Ratios, printed by the real-clock cases, of mean times, with *_median of
// medians: x_frame against the bare GETs in the frames between (goals: <= 1.15
// for one GET, <= 1.2 for ten dependent ones); x_bare against the tight loop
// and x_after_idle against the bare GET after a frame's sleep, both of the
// same run (those baselines run first).
// BM_IdleCpuRealClock prints the share of one core the shipped loop uses
// while idle and while a reply is awaited (no busy waiting).

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <boost/json.hpp>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/system/Application.h"
#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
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

// The loopback server: one thread per connection, blocked in recv until a
// request's head is in, then the whole reply in one send. It answers at once,
// with no wait of its own between requests, so that what the cases measure is
// the client (a server that polls a kept-alive connection with naps between
// the polls adds up to a nap to a request that meets one, and how often it
// does depends on the spacing of the requests, not on the client).
class LoopbackServer {
public:
    LoopbackServer() : body(ReplyBody()) {
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                 std::to_string(body.size()) +
                                 "\r\nX-QV-Client-Version: 1.0\r\nX-QV-Server-Version: 3.0\r\n\r\n";
        okReply = head + body;
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (::bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener, 16) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
            throw std::runtime_error("the loopback server cannot listen");
        }
        port = ntohs(addr.sin_port);
        acceptor = std::thread([this] { Accept(); });
    }
    ~LoopbackServer() {
        ::shutdown(listener, SHUT_RDWR);  // ends the accept
        acceptor.join();
        {
            std::lock_guard<std::mutex> lock(mutex);
            for (int fd : connections) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : workers) t.join();
        for (int fd : connections) ::close(fd);
        ::close(listener);
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port); }

    std::string body;
    int port = 0;

private:
    void Accept() {
        for (;;) {
            const int fd = ::accept(listener, nullptr, nullptr);
            if (fd < 0) {
                if (errno == EINTR) continue;
                return;
            }
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::lock_guard<std::mutex> lock(mutex);
            connections.push_back(fd);
            workers.emplace_back([this, fd] { Serve(fd); });
        }
    }
    // GETs only: a request is its head, up to the empty line.
    void Serve(int fd) {
        std::string in;
        char buffer[4096];
        for (;;) {
            std::size_t end;
            while ((end = in.find("\r\n\r\n")) == std::string::npos) {
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) return;
                in.append(buffer, static_cast<std::size_t>(n));
            }
            const std::string_view head(in.data(), end);
            const bool probe = head.starts_with("GET /v1/probe ");
            // A reply that takes half a second (the client waits on its socket).
            const bool slow = head.starts_with("GET /v1/slow ");
            in.erase(0, end + 4);
            if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const std::string& reply = probe || slow ? okReply : kNotFound;
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) return;
                sent += static_cast<std::size_t>(n);
            }
        }
    }

    static inline const std::string kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";
    std::string okReply;
    int listener = -1;
    std::thread acceptor;
    std::mutex mutex;
    std::vector<int> connections;
    std::vector<std::thread> workers;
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
Times g_bareWithParse, g_tenBare, g_bareAfterIdle;

// The ratios of `own` to the baseline `base`, as counters.
void SetRatios(benchmark::State& state, const Times& own, const Times& base, const Times* afterIdle) {
    if (base.seconds.empty() || own.seconds.empty()) return;
    state.counters["x_bare"] = benchmark::Counter(own.Mean() / base.Mean());
    state.counters["x_bare_median"] = benchmark::Counter(own.Median() / base.Median());
    if (afterIdle && !afterIdle->seconds.empty())
        state.counters["x_after_idle"] = benchmark::Counter(own.Mean() / afterIdle->Mean());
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

// Runs the shipped loop (the real clock at 60 fps) for `state`'s iterations.
// Each iteration runs every case of `cases` once, in turn: a case's
// `start(end)` runs in a frame's Update phase, the place where the product
// starts its requests (a scene's or a handler's code), after that frame's idle
// wait, and calls `end(seconds, ok)` once it is over. The next case starts in
// the Update of the first frame after that, which for a chain that ends in the
// idle wait before a frame is that same frame: every case, bare or not,
// starts once a frame. Taking the cases in turn gives each the same machine:
// on a shared, loaded machine the load changes faster than a run.
// Answers each case's times; the iteration's manual time is the last case's.
using EndCase = std::function<void(double seconds, bool ok)>;
using StartCase = std::function<void(const EndCase&)>;
std::vector<Times> RunInFrames(benchmark::State& state, const std::vector<StartCase>& cases) {
    Engine::RuntimeOptions options;
    options.virtualClock = false;
    options.targetFrameRate = 60;
    Engine::Runtime::Init(options);
    const auto total = static_cast<std::size_t>(state.max_iterations) * cases.size();
    std::vector<Times> times(cases.size());
    std::size_t started = 0, ended = 0;
    bool running = false, failed = false;
    EndCase end = [&](double seconds, bool ok) {
        running = false;
        failed = failed || !ok;
        times[ended++ % cases.size()].seconds.push_back(seconds);
    };
    auto update = Engine::Runtime::OnPhase(Engine::Phase::Update).Add([&] {
        if (running || failed || started >= total) return;
        running = true;
        cases[started++ % cases.size()](end);
    });
    for (auto _ : state) {
        const std::size_t until = ended - ended % cases.size() + cases.size();
        for (int frames = 0; ended < until && !failed && frames < 600; ++frames) Engine::Runtime::RunFrame();
        if (ended < until || failed) {
            state.SkipWithError("the requests failed");
            break;
        }
        state.SetIterationTime(times.back().seconds.back());
    }
    Engine::Runtime::Shutdown();
    return times;
}

// `count` bare blocking GETs (with the parse) in a row, as a case of the
// shipped loop.
StartCase BareCase(BareClient& client, int count) {
    return [&client, count](const EndCase& end) {
        using Clock = std::chrono::steady_clock;
        const auto started = Clock::now();
        bool ok = true;
        for (int i = 0; i < count; ++i) ok = client.Get() && ok;
        end(std::chrono::duration<double>(Clock::now() - started).count(), ok);
    };
}

// The pipeline on the shipped loop, against the bare GETs in the frames
// between: `count` dependent GETs in a chain started in a frame's Update; the
// time is from the start to the moment the caller resumes after the last
// reply. The manual time is the pipeline's; bare_frame_us is the median of the
// bare GETs, x_frame and x_frame_median the ratios of means and medians.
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
    BareClient bare;
    auto times = RunInFrames(state, {BareCase(bare, count), [&](const EndCase& end) {
                                         Engine::Start(chain(api, count, Clock::now(), end));
                                     }});
    const Times& base = times[0];
    const Times& own = times[1];
    if (!base.seconds.empty() && !own.seconds.empty()) {
        state.counters["bare_frame_us"] = benchmark::Counter(base.Median() * 1e6);
        state.counters["x_frame"] = benchmark::Counter(own.Mean() / base.Mean());
        state.counters["x_frame_median"] = benchmark::Counter(own.Median() / base.Median());
    }
    return own;
}

void BM_PipelineRealClock(benchmark::State& state) {
    SetRatios(state, RunRealClockChain(state, 1), g_bareWithParse, &g_bareAfterIdle);
}
BENCHMARK(BM_PipelineRealClock)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_TenDependentGetsRealClock(benchmark::State& state) {
    SetRatios(state, RunRealClockChain(state, 10), g_tenBare, nullptr);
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
