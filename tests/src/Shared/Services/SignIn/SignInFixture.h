#pragma once
// The sign-in service against the local identity double over real HTTP: the
// local server runs in this process on 127.0.0.1 (a free port), the service
// sends through the real request pipeline, and the sign-in record goes to an
// in-memory protected store that the tests read back.

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/TestHost.h"
#include "engine/io/Preferences.h"
#include "platform/protectedstorage/ProtectedStorage.h"
#include "src/Shared/Config/ApplicationConfig.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/PresentingServices/CognitoAPI.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/StateData.h"
#include "support/LogCapture.h"
#include "tools/localserver/LocalServer.h"
#include "tools/localserver/ServerOptions.h"
#include "tools/localserver/WorldState.h"
#include "support/MemoryStorage.h"

namespace SignInTests {

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Engine::DateTime;
using Engine::TimeSpan;

using TestSupport::MemoryStorage;

// The seeded player of the double's data folder.
inline const std::string SEED_PHONE = "+15555550100";
inline const std::string SEED_REFRESH = "local-refresh-seeded-player";
inline const std::string SMS_CODE = "424242";

// Another host on 127.0.0.1 that answers every request and records what it
// received: the target of the double's redirects, which must stay unasked.
class RecordingHost {
public:
    RecordingHost() {
        server.set_keep_alive_max_count(1);
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            received.push_back(req.method + " " + req.target + " " + req.body);
            res.status = 200;
            res.set_content("{}", "application/json");
        };
        server.Get(".*", record);
        server.Post(".*", record);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~RecordingHost() {
        server.stop();
        thread.join();
    }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    std::vector<std::string> Received() {
        std::lock_guard lock(mutex);
        return received;
    }

private:
    httplib::Server server;
    std::thread thread;
    std::mutex mutex;
    std::vector<std::string> received;
    int port = 0;
};

class IdentityDoubleTest : public ::testing::Test {
protected:
    explicit IdentityDoubleTest(std::vector<std::string> serverArgs = {}) {
        ::setenv("TZ", "UTC", 1);
        auto s = std::make_unique<MemoryStorage>();
        storage = s.get();
        Platform::ProtectedStorage::Override(std::move(s));

        serverArgs.push_back("--sms-code");
        serverArgs.push_back(SMS_CODE);
        std::string error;
        auto options = Quorvel::LocalServer::ServerOptions::Parse(serverArgs, error);
        if (!options) throw std::runtime_error(error);
        server = std::make_unique<Quorvel::LocalServer::LocalServer>(
            *options, Quorvel::LocalServer::WorldState::Load(options->dataDir));
        port = server->Bind();
        if (port <= 0) throw std::runtime_error("the local server cannot bind");
        listener = std::thread([this] { server->Listen(); });
        // A stop that comes before the server listens would be lost.
        while (!server->IsListening()) std::this_thread::yield();

        Config::ApplicationConfig::ResetForTests();
        Config::ApplicationConfig::SetStackOverride(Config::ServerConfig::LOCAL);
        Config::ApplicationConfig::Init();
        QuorvelClientInfo::Reset();
        Engine::Preferences::SetString(QuorvelClientInfo::DEVICE_ID_KEY, "device-1");
        StateData::AppData.UserPoolOAuthUrl = Origin() + "/idp";

        config.ServerHostUrl = Origin();
        config.ApiVersion = "/v1";
        config.MinServerVersion = "0.1.0";
        config.SecondsRequestTimeout = 30;
        config.UserPoolId = "local_pool";
        config.AppClientId = "local-client";
        config.UrlScheme = "quorvel";
        config.IdentityProviderUrl = Origin() + "/idp/{region}/";
        QuorvelClientInfo::Init(config);

        auth = std::make_shared<CognitoAPI>();
        api = std::make_shared<Networking::QuorvelApi>(config, nullptr, auth);
        api->SetRandomSource([](int low, int) { return low; });
        ServiceLocator::Bind<Networking::INetworkApi>(std::static_pointer_cast<Networking::INetworkApi>(api));
        log.lines.clear();
    }
    ~IdentityDoubleTest() override {
        ServiceLocator::Clear();
        server->Stop();
        listener.join();
        StateData::AppData.UserPoolOAuthUrl.reset();
        Config::ApplicationConfig::ResetForTests();
        DateTime::SetNowOverride(std::nullopt);
        Platform::ProtectedStorage::Override(nullptr);
    }

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port); }
    Quorvel::LocalServer::IdentityProvider& Idp() { return server->Identity(); }

    // Stores a signed-in record of the seeded player whose access token has
    // expired (the refresh window is still open), then starts the service.
    void StoreSeededPlayerWithExpiredAccess() {
        UserAuthData d(SEED_PHONE);
        d.IsSignedUp = d.IsConfirmed = d.IsRegistered = true;
        d.AccessToken = "expired-access-token";
        d.IdToken = "expired-id-token";
        d.RefreshToken = SEED_REFRESH;
        d.SetAccessExpirationTime(DateTime::UtcNow() - TimeSpan::FromMinutes(5));
        d.IssuedTime = DateTime::UtcNow() - TimeSpan::FromMinutes(65);
        d.RefreshExpirationTime = DateTime::UtcNow() + TimeSpan::FromDays(10);
        storage->items[UserAuthData::SAVE_KEY] = d.ToJsonText();
        auth->Init(config);
    }

    // The record as protected storage holds it.
    UserAuthData Stored() const {
        auto it = storage->items.find(UserAuthData::SAVE_KEY);
        if (it == storage->items.end()) throw std::logic_error("nothing stored");
        return UserAuthData::FromJsonText(it->second);
    }

    template <typename T>
    T Run(Engine::Task<T> task) {
        return host.Run(std::move(task), 120);
    }

    // Runs the task and returns what it threw (null when it did not).
    std::exception_ptr Failure(Engine::Task<void> task) {
        try {
            host.Run(std::move(task), 120);
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    // Signs the given number up and in with the SMS code.
    void SignInByPhone(const std::string& number = "555-555-0123") {
        auth->Init(config);
        Run(auth->SignUpAsync(number));
        Run(auth->FinishLoginAsync(SMS_CODE));
    }

    Engine::TestHost host;
    TestSupport::LogCapture log;
    MemoryStorage* storage = nullptr;
    std::unique_ptr<Quorvel::LocalServer::LocalServer> server;
    std::thread listener;
    int port = 0;
    ApplicationConfigData config;
    std::shared_ptr<CognitoAPI> auth;
    std::shared_ptr<Networking::QuorvelApi> api;
};

}  // namespace SignInTests
