/*
 * Runs API requests against a local HTTP server and records what the client does, so a test can
 * check attempts, waits, hooks and unloads. A test scripts replies, builds a probe and passes it
 * to Run, which starts the call as a coroutine and steps the test host until it ends. The server
 * answers on its own threads, while the probe, the sign-in service and the unloader take notes on
 * the app's side. Client info, the crash reporter and the unloader are set statically, so the
 * fixture prepares them before the test body runs.
 */
#pragma once
// Shared doubles of the pipeline tests: a scripted HTTP server on 127.0.0.1,
// a probe request that records when each attempt is built, a controllable
// sign-in service and a recording application unloader.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "engine/system/Application.h"
#include "platform/crashreport/CrashReporting.h"
#include "platform/crashreport/RecordingCrashReporter.h"
#include "src/Shared/Networking/IAuthService.h"
#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "support/LogCapture.h"

namespace PipelineTests {

using namespace Quorvel::Common;
using namespace Quorvel::Common::Networking;

// One scripted reply.
struct Reply {
    Reply(int status_ = 200, std::string body_ = R"({"success":true,"data":{}})",
          std::map<std::string, std::string> headers_ = {}, std::string contentType_ = "application/json")
        : status(status_),
          body(std::move(body_)),
          headers(std::move(headers_)),
          contentType(std::move(contentType_)) {}
    int status;
    std::string body;
    std::map<std::string, std::string> headers;
    std::string contentType;
};

// What the server saw of one request.
struct Seen {
    std::string path;
    // Rebuilt from the parsed parameters: decoded and in key order, not as sent.
    std::string query;
    httplib::Headers headers;
};

// A real HTTP server on 127.0.0.1 and a free port. Each path answers from its
// queue of replies; the last reply repeats.
class ScriptedServer {
public:
    ScriptedServer() {
        // One request per connection, so no worker waits on an idle connection when the server
        // stops.
        server.set_keep_alive_max_count(1);
        // Runs on the server's worker threads, so the script and the log are touched under the
        // mutex. The reply is copied out and sent after the lock is released.
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            Reply reply;
            {
                std::lock_guard lock(mutex);
                std::string query;
                for (const auto& [k, v] : req.params) query += (query.empty() ? "" : "&") + k + "=" + v;
                seen.push_back({req.path, query, req.headers});
                // An unscripted path gets an empty queue here and keeps the default Reply, a 200.
                // A queue of 500, 200 answers 500 once and 200 from then on.
                auto& queue = replies[req.path];
                if (!queue.empty()) {
                    reply = queue.front();
                    if (queue.size() > 1) queue.pop_front();
                }
            }
            res.status = reply.status;
            for (const auto& [k, v] : reply.headers) res.set_header(k, v);
            res.set_content(reply.body, reply.contentType);
        };
        server.Get(".*", handler);
        server.Post(".*", handler);
        // Binding comes first so that the port is known; listen_after_bind blocks and therefore
        // needs its own thread. The constructor waits until the server is running, so the first
        // request finds it ready.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop makes listen_after_bind return, which join waits for. Both happen before the members
    // are destroyed, so no handler uses a dead mutex or queue.
    ~ScriptedServer() {
        server.stop();
        thread.join();
    }

    // Replaces what is left of the path's queue; an empty vector brings back the default Reply.
    // Requests seen so far are kept.
    void Script(const std::string& path, std::vector<Reply> queue) {
        std::lock_guard lock(mutex);
        replies[path] = std::deque<Reply>(queue.begin(), queue.end());
    }
    std::vector<Seen> SeenRequests() {
        std::lock_guard lock(mutex);
        return seen;
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;

private:
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::map<std::string, std::deque<Reply>> replies;
    std::vector<Seen> seen;
};

// A GET with a settable path, limits and trace of its attempts (app time).
class ProbeRequest : public Requests::GetRequest<NWEmptyPayload> {
public:
    explicit ProbeRequest(std::string path = "/probe", int maxAttempts = 2)
        : Requests::GetRequest<NWEmptyPayload>(maxAttempts), path_(std::move(path)) {}

    // In milliseconds. The wait before attempt n is min(retry x n, maxRetry) plus a jitter below
    // maxJitter: 400, 5000 and a drawn jitter of 30 give 830 before attempt 2.
    void SetTimes(int retry, int maxRetry, int maxJitter) {
        retryTime = retry;
        maxRetryTime = maxRetry;
        maxJitterTime = maxJitter;
    }
    void SetCheckAuth(bool value) { checkAuth = value; }
    void AddQuery(std::string key, std::string value) { queryParams.Set(std::move(key), std::move(value)); }

    // Notes the time before the base runs. retriedAt[i] pairs with builtAt[i + 1], the attempt
    // that the retry leads to.
    void OnRetry() override {
        retriedAt.push_back(Engine::Time::UnscaledTime());
        Requests::GetRequest<NWEmptyPayload>::OnRetry();
    }

    std::vector<double> builtAt;    // each attempt's web request
    std::vector<double> retriedAt;  // each retry, just before its wait
    int successHooks = 0;
    int failureHooks = 0;
    std::optional<NWError> failureSeen;
    std::function<void()> onSuccess;

protected:
    std::optional<std::string> Path() const override { return path_; }
    // Recorded before the base builds the request, so an attempt counts even if building it
    // throws.
    std::shared_ptr<Engine::WebRequest> CreateWebRequestInternal(const std::string& host) override {
        builtAt.push_back(Engine::Time::UnscaledTime());
        return Requests::GetRequest<NWEmptyPayload>::CreateWebRequestInternal(host);
    }
    Engine::Task<void> OnRequestSuccessAsync(Response) override {
        ++successHooks;
        if (onSuccess) onSuccess();
        co_return;
    }
    Engine::Task<void> OnRequestFailureAsync(NWError error) override {
        ++failureHooks;
        failureSeen = std::move(error);
        co_return;
    }

private:
    std::string path_;
};

// Adds just the marker type; recording, limits and constructors stay those of ProbeRequest.
class ForeignProbeRequest : public ProbeRequest, public virtual Requests::INonQuorvelApiRequest {
public:
    using ProbeRequest::ProbeRequest;
};

class AwaitingProbeRequest : public ProbeRequest, public virtual Requests::IAwaitAuthentication {
public:
    using ProbeRequest::ProbeRequest;
};

// A sign-in service whose refresh the test scripts.
class TestAuthService : public Services::IAuthService {
public:
    TestAuthService() { SignIn("token-abc"); }

    // Starts from a blank UserAuthData, so nothing of an earlier user remains. The access token
    // gets 60 minutes and the refresh time a full day.
    void SignIn(std::string token) {
        user = Services::UserAuthData();
        user.AccessToken = std::move(token);
        user.RefreshExpirationTime = Engine::DateTime::UtcNow() + Engine::TimeSpan::FromMinutes(60 * 24);
        user.SetAccessExpirationTime(Engine::DateTime::UtcNow() + Engine::TimeSpan::FromMinutes(60));
    }
    void SignOut() { user = Services::UserAuthData(); }

    void Init(const ApplicationConfigData&) override {}
    Services::UserAuthData& User() override { return user; }
    Engine::Task<void> SignUpAsync(std::string) override { co_return; }
    Engine::Task<void> StartLoginAsync(std::string) override { co_return; }
    Engine::Task<std::optional<std::string>> FinishLoginAsync(std::string) override {
        co_return std::nullopt;
    }
    void SetUserRegistered() override {}
    // Counted, unlike ResetUser, which clears the user in the same way but leaves logouts alone.
    Engine::Task<void> LogoutAsync() override {
        ++logouts;
        SignOut();
        co_return;
    }
    void ResetUser() override { SignOut(); }
    // Counted before the script runs, so refreshes that throw or still wait are included. Without
    // a script the tokens stay as they are.
    Engine::Task<void> CheckAndRefreshTokens() override {
        ++refreshes;
        if (refresh) co_await refresh();
    }
    std::optional<std::string> GetFederatedAuthURL(Services::UserAuthData::AuthType) override {
        return std::nullopt;
    }
    Engine::Task<void> FinishFederatedAuthAsync(std::string) override { co_return; }

    Services::UserAuthData user;
    // May call SignIn, wait or throw. Captures of a coroutine lambda live in this object, so it
    // must not be replaced while a refresh is suspended.
    std::function<Engine::Task<void>()> refresh;
    int refreshes = 0;
    int logouts = 0;
};

// Records each unload; the unload itself takes 500 ms of app time.
class RecordingUnloader : public IApplicationUnloader {
public:
    struct Call {
        ApplicationError error;
        bool wasErrorDriven;
        std::exception_ptr e;
    };
    // The call is recorded before the wait and finished rises after it, so a running unload shows
    // as calls.size() above finished. With throws set, finished still rises before the exception
    // leaves.
    Engine::Task<bool> UnloadApplication(ApplicationError error, bool wasErrorDriven,
                                         std::exception_ptr e) override {
        calls.push_back({error, wasErrorDriven, e});
        co_await Engine::Delay(500);
        ++finished;
        if (throws) throw std::runtime_error("the scene did not load");
        co_return true;
    }
    std::vector<Call> calls;
    int finished = 0;
    bool throws = false;
};

// The outcome of one call.
struct Outcome {
    bool completed = false;
    std::exception_ptr error;
    // Unloads finished when the caller saw the outcome.
    int unloadsFinishedBefore = -1;

    // Rethrows the stored exception to test its type and returns a copy. error must be set, since
    // rethrowing a null pointer is undefined; tests assert it first.
    NetworkException Network() const {
        try {
            std::rethrow_exception(error);
        } catch (const NetworkException& e) {
            return e;
        } catch (...) {
        }
        throw std::logic_error("the call did not fail with a NetworkException");
    }
};

class PipelineTest : public ::testing::Test {
protected:
    // The server member is already running here, so its port can go into the client. Client info
    // is static: it is reset, given a device id ahead of Init, and its versions are then set to
    // known values for each test.
    PipelineTest() {
        crashReporter = std::make_shared<Platform::RecordingCrashReporter>();
        Platform::CrashReporting::SetCurrent(crashReporter);
        unloader = std::make_shared<RecordingUnloader>();
        NetworkApi::SetApplicationUnloader(unloader);
        api = MakeApi(server.Host());
        QuorvelClientInfo::Reset();
        Engine::Preferences::SetString(QuorvelClientInfo::DEVICE_ID_KEY, "device-1");
        ApplicationConfigData config;
        config.MinServerVersion = "3.0";
        QuorvelClientInfo::Init(config);
        QuorvelClientInfo::CurrentClientVersion = "1.4.2";
        QuorvelClientInfo::MinServerVersion = "3.0";
        QuorvelClientInfo::MinClientVersion.reset();
        QuorvelClientInfo::CurrentServerVersion.reset();
        log.lines.clear();  // the set-up's own lines
    }
    // The unloader is held statically; clearing it keeps this test's recorder from serving the
    // next one.
    ~PipelineTest() override { NetworkApi::SetApplicationUnloader(nullptr); }

    // Clients made here share the fixture's auth, random generator and jitters. The callback
    // captures this, so a client must not draw jitter after the fixture is gone.
    std::shared_ptr<QuorvelApi> MakeApi(const std::string& serverHost) {
        ApplicationConfigData config;
        config.ServerHostUrl = serverHost;
        config.ApiVersion = "/v1";
        config.MinServerVersion = "3.0";
        auto made = std::make_shared<QuorvelApi>(config, nullptr, auth);
        made->SetRandomSource([this](int low, int high) {
            // high is exclusive for the caller but the distribution includes its upper bound,
            // hence high - 1. high must exceed low; (0, 1) can give just 0.
            std::uniform_int_distribution<int> pick(low, high - 1);
            jitters.push_back(pick(random));
            return jitters.back();
        });
        return made;
    }

    // Runs one call to its end on the virtual clock.
    template <typename TRequest>
    Outcome Run(std::shared_ptr<TRequest> request, double limitSeconds = 60) {
        return Run(api, std::move(request), limitSeconds);
    }
    template <typename TRequest>
    Outcome Run(std::shared_ptr<QuorvelApi> client, std::shared_ptr<TRequest> request,
                double limitSeconds = 60) {
        Outcome outcome;
        // Captures nothing on purpose: parameters are kept in the coroutine frame, while captures
        // would live in the lambda object and not in the frame.
        auto body = [](std::shared_ptr<QuorvelApi> c, std::shared_ptr<TRequest> r, Outcome& out,
                       RecordingUnloader& u) -> Engine::Task<void> {
            try {
                co_await c->ExecuteRequest(r, "Run", "PipelineFixture.h", 1);
                out.completed = true;
            } catch (...) {
                out.error = std::current_exception();
            }
            // Read as soon as the outcome is known. With one unload, 1 means the call waited for
            // it to finish, 0 that the caller got the outcome first.
            out.unloadsFinishedBefore = u.finished;
        };
        auto done = Engine::Start(body(std::move(client), std::move(request), outcome, *unloader));
        // EXPECT is used because ASSERT cannot leave a function that returns a value. After a
        // timeout the outcome has neither completed nor error set.
        EXPECT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, limitSeconds))
            << "the call did not end";
        return outcome;
    }

    Engine::TestHost host;
    TestSupport::LogCapture log;
    ScriptedServer server;
    std::shared_ptr<Platform::RecordingCrashReporter> crashReporter;
    std::shared_ptr<TestAuthService> auth = std::make_shared<TestAuthService>();
    std::shared_ptr<RecordingUnloader> unloader;
    std::mt19937 random{20240611};
    // Draws of all clients in order, repeatable through the fixed seed; clear it before measuring
    // a second request.
    std::vector<int> jitters;
    std::shared_ptr<QuorvelApi> api;
};

}  // namespace PipelineTests
