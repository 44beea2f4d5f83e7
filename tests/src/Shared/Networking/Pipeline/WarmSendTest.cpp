// A warm request of a match's event, made and handed to the shipped pipeline
// (QuorvelApi: the sign-in check, the headers, the transport options) as far
// as its send to the local server over real HTTP, takes nothing from the heap:
// its call site stays a view of static text, its URL, path, body and header
// fields take recycled room, its mock data keys are made only when read, and
// its object, call, query map, web request and transfer come from the frame
// pool. The local server is a process of its own: nothing it allocates is
// counted here.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/FramePool.h"
#include "engine/core/TestHost.h"
#include "src/Shared/ApplicationConfigData.h"
#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/QuorvelApi.h"
#include "src/Shared/Networking/QuorvelClientInfo.h"
#include "src/Shared/Networking/Records/GameLoadedEvent.h"
#include "src/Shared/Networking/Records/NWMatchRequest.h"
#include "src/Shared/Networking/Requests/GameEventRequest.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "PipelineFixture.h"
#include "support/AllocationCounter.h"
#include "support/LocalServerProcess.h"

using namespace Quorvel;
using namespace Quorvel::Common::Networking;

namespace {

struct Client {
    explicit Client(const Quorvel::TestSupport::LocalServerProcess& server) {
        Common::ApplicationConfigData config;
        config.ServerHostUrl = server.Host();
        config.ApiVersion = Quorvel::TestSupport::LocalServerProcess::ApiVersion();
        config.MinServerVersion = "0.1.0";
        Common::QuorvelClientInfo::Reset();
        Common::QuorvelClientInfo::SetDeviceId("warm-send-device");  // nothing written to the disk
        auth->SignIn(Quorvel::TestSupport::LocalServerProcess::SeedToken());
        api = std::make_shared<QuorvelApi>(config, nullptr, auth);
        api->SetRandomSource([](int low, int) { return low; });
    }
    ~Client() { Common::QuorvelClientInfo::Reset(); }
    std::shared_ptr<PipelineTests::TestAuthService> auth = std::make_shared<PipelineTests::TestAuthService>();
    std::shared_ptr<QuorvelApi> api;
};

}  // namespace

TEST(PipelineWarmSendTest, AWarmGameEventIsMadeAndSentWithoutTheHeap) {
    Engine::TestHost host;
    // The events' answers are held a moment, so what is counted is the
    // request made and sent, never a reply that a fast server got back
    // within the same call (reading one is the transfer's, not the send's).
    Quorvel::TestSupport::LocalServerOptions options;
    options.delay = {"/games/match-1/event=100", "/games/match-with-a-rather-long-identifier-17/event=100"};
    Quorvel::TestSupport::LocalServerProcess server(options);
    Client client(server);
    NWMatchRequest ask;
    ask.PlaySessionType = UserPlaySessionType::live;
    ask.Level = 1;
    ask.GameType = "TemplateGame";
    host.Run(client.api->ExecuteRequest(std::make_shared<Requests::RequestMatchRequest>(ask)), 10);

    const struct {
        const char* name;
        std::optional<std::string> gameId;
        bool answered;  // the server knows the match
    } cases[] = {
        {"the event of a running match", std::string("match-1"), true},
        // Too long to sit in a string itself: the path, the URL and the id
        // take recycled room.
        {"a match id longer than a short string", std::string("match-with-a-rather-long-identifier-17"),
         false},
    };
    using Event = Requests::GameEventRequest<NWEmptyPayload>;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto event = std::make_shared<GameLoadedEvent>();
        long made = -1;
        // The first rounds fill the frame pool, the string recycler, the
        // transfer handles and the header lists.
        for (int round = 0; round < 5; ++round) {
            AllocationCounter::Start();
            auto request = Engine::detail::MakePooled<Event>(c.gameId, event);
            auto run = Engine::Start(client.api->ExecuteRequest(request));
            made = AllocationCounter::Stop();
            request.reset();
            ASSERT_TRUE(host.RunUntil([&] { return run.IsCompleted(); }, 10));
            if (c.answered) {
                EXPECT_NO_THROW(run.Result());
            } else {
                EXPECT_THROW(run.Result(), NetworkException);
            }
        }
        EXPECT_EQ(made, 0);
    }
}
