// The bars' reads of special events through the special-events service: the
// grouped read kept for a while per player (another player empties the
// cache), its failures (hidden behind the previous groups and tried again 3
// to 5 s later), reads that arrive together, and the order of the joined
// sequence.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/net/WebRequest.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/Implementations/SpecialEventsService.h"
#include "src/Shared/Services/StateData.h"
#include "src/Shared/Services/TimeService.h"
#include "src/Shared/Views/Bars/SpecialEventsServiceReader.h"

using namespace Quorvel::Common;

namespace {

// Answers each request 200 ms after it was sent with the body of the moment
// it answers, or fails it with a NetworkException while `fail` is set.
class EventsApi final : public Networking::INetworkApi {
public:
    std::vector<std::string> urls;
    std::string body;
    bool fail = false;

    Engine::Task<void> ExecuteCall(std::shared_ptr<Networking::IPipelineCall> call, CallSite) override {
        call->Request().CreateWebRequest("http://test");
        const std::string url = call->Request().URL().value_or("");
        urls.push_back(url);
        co_await Engine::Delay(200);
        if (fail) {
            throw Networking::NetworkException(std::make_exception_ptr(std::runtime_error("down")),
                                               "events are down", url, "test", call->Request());
        }
        Engine::WebResponse reply;
        reply.status = 200;
        reply.result = Engine::WebResult::Success;
        reply.body = body;
        co_await call->CompleteWithReply(reply);
    }
};

// The groups as the server lists them, each event named by its id.
std::string Groups(const std::vector<std::string>& current, const std::vector<std::string>& next,
                   const std::vector<std::string>& last) {
    auto list = [](const std::vector<std::string>& ids) {
        std::string out = "[";
        for (const auto& id : ids) out += (out.size() > 1 ? ",{\"id\":\"" : "{\"id\":\"") + id + "\"}";
        return out + "]";
    };
    return R"({"data":{"current":)" + list(current) + R"(,"next":)" + list(next) + R"(,"last":)" +
           list(last) + "}}";
}

std::vector<std::string> Ids(const Quorvel::List<Networking::NWSpecialEvent>& events) {
    std::vector<std::string> ids;
    for (const auto& e : events) ids.push_back(e.Id.value_or("?"));
    return ids;
}

// UTC time that moves with the main loop's (virtual) clock.
class VirtualClockTime : public Services::TimeService {
public:
    Engine::DateTime UTCNow() const override {
        return Engine::DateTime::FromParts(2026, 1, 1) +
               Engine::TimeSpan::FromSeconds(Engine::Time::UnscaledTime());
    }
};

struct EventsReadFixture : ::testing::Test {
    Engine::TestHost host;
    std::shared_ptr<EventsApi> api = std::make_shared<EventsApi>();
    std::shared_ptr<Services::SpecialEventsService> service;
    Views::Bars::SpecialEventsServiceReader reader;

    EventsReadFixture() {
        Services::ServiceLocator::Clear();
        Services::ServiceLocator::Bind<Networking::INetworkApi>(
            std::static_pointer_cast<Networking::INetworkApi>(api));
        Services::ServiceLocator::Bind<Services::ITimeService>(std::make_shared<VirtualClockTime>());
        Services::ServiceLocator::Bind<Services::IEventDispatchService, Services::EventDispatchService>(
            Services::Lifecycle::Singleton);
        service = std::make_shared<Services::SpecialEventsService>();
        Services::ServiceLocator::Bind<Services::SpecialEventsService>(service);
        StateData::Init();
        SignIn("player");
        api->body = Groups({"c1"}, {"n1"}, {"l1"});
    }
    ~EventsReadFixture() override {
        host.RunFor(1);  // lets reads still under way end while the service is bound
        StateData::Init();
        Services::ServiceLocator::Clear();
    }

    static void SignIn(const std::string& name) {
        Networking::NWUser user{};
        user.ResetState();
        user.Username = name;
        StateData::SetLastUser(user);
    }
    // The ids of the current group of a grouped read.
    std::vector<std::string> ReadCurrent(bool force) {
        return Ids(host.Run(reader.GetAllSpecialEvents(force)).Current);
    }
};

}  // namespace

TEST_F(EventsReadFixture, TheGroupedReadIsKeptThirtySecondsPerPlayerUnlessForced) {
    EXPECT_EQ(ReadCurrent(false), std::vector<std::string>{"c1"});
    ASSERT_EQ(api->urls.size(), 1u);
    EXPECT_NE(api->urls[0].find("/special_events"), std::string::npos) << api->urls[0];

    // Each step: the time that passes, who is signed in, whether the read is
    // forced, what the server would answer now, and what the read gives.
    struct Step {
        const char* what;
        double wait;
        const char* player;
        bool force;
        const char* served;
        const char* current;
        size_t requests;
    };
    const Step steps[] = {
        {"inside the lifetime: kept", 29, "player", false, "c2", "c1", 1},
        {"forced inside the lifetime", 0, "player", true, "c2", "c2", 2},
        {"kept again from the forced read", 29, "player", false, "c3", "c2", 2},
        {"after the lifetime of the forced read", 2, "player", false, "c3", "c3", 3},
        {"another player signed in", 0, "other", false, "c4", "c4", 4},
        {"kept for that player", 1, "other", false, "c5", "c4", 4},
        {"the first player again", 0, "player", false, "c5", "c5", 5},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        api->body = Groups({s.served}, {}, {});
        host.RunFor(s.wait);
        SignIn(s.player);
        EXPECT_EQ(ReadCurrent(s.force), std::vector<std::string>{s.current});
        EXPECT_EQ(api->urls.size(), s.requests);
    }
}

TEST_F(EventsReadFixture, AFailedReadGivesThePreviousGroupsAndIsTriedAgainLater) {
    api->fail = true;
    // Both reads that the bars make get the (empty) groups as they stood.
    EXPECT_EQ(host.Run(reader.GetAllSpecialEvents(false)).Current.Count(), 0u);
    EXPECT_EQ(host.Run(reader.GetCurrentAndLastSpecialEvents()).Count(), 0u);
    EXPECT_EQ(api->urls.size(), 1u) << "the second read came inside the hold-back";

    api->fail = false;
    host.RunFor(6);
    EXPECT_EQ(ReadCurrent(false), std::vector<std::string>{"c1"});
    EXPECT_EQ(api->urls.size(), 2u);

    // A forced read that fails leaves the kept groups as they were.
    api->fail = true;
    EXPECT_EQ(ReadCurrent(true), std::vector<std::string>{"c1"});
    api->fail = false;
    EXPECT_EQ(ReadCurrent(false), std::vector<std::string>{"c1"});
    EXPECT_EQ(api->urls.size(), 3u);
}

TEST_F(EventsReadFixture, CallsDuringAReadShareItForThatPlayerOnly) {
    auto a = Engine::Start(reader.GetAllSpecialEvents(false));
    auto b = Engine::Start(reader.GetCurrentAndLastSpecialEvents());
    auto forced = Engine::Start(reader.GetAllSpecialEvents(true));
    SignIn("other");
    auto other = Engine::Start(reader.GetAllSpecialEvents(false));
    ASSERT_TRUE(host.RunUntil(
        [&] { return a.IsCompleted() && b.IsCompleted() && forced.IsCompleted() && other.IsCompleted(); }));
    EXPECT_EQ(api->urls.size(), 2u);  // one for each player
    EXPECT_EQ(Ids(a.Result().Current), std::vector<std::string>{"c1"});
    EXPECT_EQ(Ids(b.Result()), (std::vector<std::string>{"c1", "l1", "n1"}));
    EXPECT_EQ(Ids(forced.Result().Current), std::vector<std::string>{"c1"});
    EXPECT_EQ(Ids(other.Result().Current), std::vector<std::string>{"c1"});

    // A shared read that fails gives every caller the groups as they stood
    // (none for a player just signed in), and the next call after the
    // hold-back reads again.
    SignIn("player");
    host.RunFor(31);
    api->fail = true;
    auto c = Engine::Start(reader.GetAllSpecialEvents(false));
    auto d = Engine::Start(reader.GetAllSpecialEvents(false));
    ASSERT_TRUE(host.RunUntil([&] { return c.IsCompleted() && d.IsCompleted(); }));
    EXPECT_FALSE(c.IsFaulted());
    EXPECT_EQ(c.Result().Current.Count() + d.Result().Current.Count(), 0u);
    EXPECT_EQ(api->urls.size(), 3u);
    api->fail = false;
    host.RunFor(6);
    EXPECT_EQ(ReadCurrent(false), std::vector<std::string>{"c1"});
    EXPECT_EQ(api->urls.size(), 4u);
}

TEST_F(EventsReadFixture, TheJoinedSequenceIsCurrentThenLastThenNextInServerOrder) {
    api->body = Groups({"c1", "c2"}, {"n1", "n2"}, {"l1", "l2"});
    EXPECT_EQ(Ids(host.Run(reader.GetCurrentAndLastSpecialEvents())),
              (std::vector<std::string>{"c1", "c2", "l1", "l2", "n1", "n2"}));
    // It is the kept grouped read: no second request inside the lifetime.
    const auto grouped = host.Run(reader.GetAllSpecialEvents(false));
    EXPECT_EQ(Ids(grouped.Next), (std::vector<std::string>{"n1", "n2"}));
    EXPECT_EQ(Ids(grouped.Last), (std::vector<std::string>{"l1", "l2"}));
    EXPECT_EQ(api->urls.size(), 1u);
}
