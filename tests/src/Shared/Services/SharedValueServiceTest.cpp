/*
 * Checks how long shared values stay cached, when they are fetched again and what a caller gets
 * when a fetch or a key fails. Reads go through the service to a scripted network double, which
 * records the URL, waits, and then replies or throws. Both the service's clock and the double's
 * wait run on the test host's time, so a test passes fifteen minutes by advancing the host. The
 * fixture keeps its own pointer to the double, so tests can count requests and switch failures on
 * and off between reads.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/core/TestHost.h"
#include "engine/net/WebRequest.h"
#include "src/Shared/Networking/INetworkApi.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Records/ActiveUsersCount.h"
#include "src/Shared/Networking/Records/NWFeedItems.h"
#include "src/Shared/Networking/Records/NWLeaderboard.h"
#include "src/Shared/Services/EventDispatchService.h"
#include "src/Shared/Services/Implementations/SharedValueService.h"
#include "src/Shared/Services/TimeService.h"
#include "support/LogCapture.h"

using namespace Quorvel::Common;
using namespace Quorvel::Common::Services;
using Engine::DateTime;
using Engine::TimeSpan;
using Networking::LeaderboardType;

namespace {

class VirtualClockTime : public TimeService {
public:
    DateTime UTCNow() const override {
        // The start date is constant, so only elapsed engine time moves this clock: 30 s into a
        // test it reads 00:00:30 on 1 January 2024.
        return DateTime::FromParts(2024, 1, 1) + TimeSpan::FromSeconds(Engine::Time::UnscaledTime());
    }
};

// Answers every request after a short wait with the body set for its path,
// or fails it when the path is marked failing; keeps the URLs it was asked for.
class ScriptedApi : public Networking::INetworkApi {
public:
    std::vector<std::string> urls;
    std::map<std::string, std::string> bodies;
    std::set<std::string> failing;
    int delayMs = 200;

    // Matches by substring, so the part may be a path or a query piece such as "type=surgeScore",
    // which tells apart leaderboards that share one path.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& u : urls) n += u.find(part) != std::string::npos;
        return n;
    }

    Engine::Task<void> ExecuteCall(std::shared_ptr<Networking::IPipelineCall> call, CallSite) override {
        // The request is built before its URL is read. A call without a URL is recorded as an
        // empty string, matches no body and ends in the throw at the bottom.
        call->Request().CreateWebRequest("http://test");
        const std::string url = call->Request().URL().value_or("");
        // Recorded before the wait, so requests that later fail or are still in flight count too.
        urls.push_back(url);
        co_await Engine::Delay(delayMs);
        for (const auto& [path, body] : bodies) {
            if (url.find(path) == std::string::npos) continue;
            // Reached only for a path that has a body, so an entry in failing works only if the
            // same string is also a key of bodies.
            if (failing.contains(path)) throw std::runtime_error("server down");
            Engine::WebResponse reply;
            reply.status = 200;
            reply.result = Engine::WebResult::Success;
            reply.body = body;
            co_await call->CompleteWithReply(reply);
            co_return;
        }
        throw std::runtime_error("no reply for " + url);
    }
};

struct SharedValueFixture : ::testing::Test {
    Engine::TestHost host;
    TestSupport::LogCapture log;
    std::shared_ptr<ScriptedApi> api = std::make_shared<ScriptedApi>();
    std::shared_ptr<SharedValueService> service;

    SharedValueFixture() {
        api->bodies["/users/leaderboard"] =
            R"({"data":{"type":"highestBalance","top":[],"userRank":4,"userScore":90}})";
        api->bodies["/feeds/activity"] = R"({"data":[]})";
        api->bodies["/users/active_count"] = R"({"data":1234})";
        // The service gets the same api object the fixture holds; changes to bodies or failing
        // made by a test therefore apply to its next request.
        service = std::make_shared<SharedValueService>(std::make_shared<VirtualClockTime>(), api,
                                                       std::make_shared<EventDispatchService>());
    }
    template <typename T>
    T Read(const std::optional<std::string>& key) {
        return host.Run(service->Get<T>(key, false));
    }
};

}  // namespace

TEST_F(SharedValueFixture, EachValueKeepsItsLifetimeOnTheVirtualClock) {
    struct Case {
        std::string key;
        std::string path;
        double lifetimeSeconds;
    };
    const Case cases[] = {
        {SharedValueKeys::LEADERBOARD_HIGHEST_BALANCE(), "type=highestBalance", 15 * 60},
        {SharedValueKeys::LEADERBOARD_TOTAL_LOYALTY_POINTS(), "type=totalLoyaltyPoints", 15 * 60},
        {SharedValueKeys::LEADERBOARD_MOST_CASHED_OUT(), "type=mostCashedOut", 15 * 60},
        {SharedValueKeys::LEADERBOARD_SURGE(), "type=surgeScore", 10},
        {SharedValueKeys::FEED_WINNINGS(), "/feeds/activity", 15 * 60},
        {SharedValueKeys::ACTIVE_USERS(), "/users/active_count", 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The value type must match the key, so the reader is picked by path. Checking the value
        // on each read also shows that the cached copy equals the fetched one.
        auto read = [&] {
            if (c.path == "/feeds/activity") {
                Read<Networking::NWFeedItems>(c.key);
            } else if (c.path == "/users/active_count") {
                EXPECT_EQ(Read<Networking::ActiveUsersCount>(c.key).Count, 1234);
            } else {
                EXPECT_EQ(Read<Networking::NWLeaderboard>(c.key).UserRank, 4);
            }
        };
        read();
        EXPECT_EQ(api->Count(c.path), 1);
        // For the 30 s value the second read comes 29 s after the first one returned and the third
        // 31 s after it, so the two reads enclose the expiry.
        host.RunFor(c.lifetimeSeconds - 1);
        read();  // still inside the lifetime: no request
        EXPECT_EQ(api->Count(c.path), 1);
        host.RunFor(2);
        read();  // one lifetime after the value arrived
        EXPECT_EQ(api->Count(c.path), 2);
    }
}

TEST_F(SharedValueFixture, LeaderboardsAskForTheTopFortyFromTheStart) {
    Read<Networking::NWLeaderboard>(SharedValueKeys::LEADERBOARD_HIGHEST_BALANCE());
    ASSERT_EQ(api->urls.size(), 1u);
    const auto& url = api->urls[0];
    EXPECT_NE(url.find("/users/leaderboard"), std::string::npos) << url;
    EXPECT_NE(url.find("offset=0"), std::string::npos) << url;
    EXPECT_NE(url.find("limit=40"), std::string::npos) << url;
}

TEST_F(SharedValueFixture, AReaderDuringARefreshSharesIt) {
    const auto& key = SharedValueKeys::LEADERBOARD_SURGE();
    // Both reads start before the host advances time, so the second one meets a fetch still inside
    // its 200 ms wait.
    auto a = Engine::Start(service->Get<Networking::NWLeaderboard>(key, false));
    auto b = Engine::Start(service->Get<Networking::NWLeaderboard>(key, false));
    host.RunUntil([&] { return a.IsCompleted() && b.IsCompleted(); }, 5);
    EXPECT_EQ(api->Count("surgeScore"), 1);
    EXPECT_EQ(b.Result().UserRank, 4);
}

TEST_F(SharedValueFixture, AFailedFirstFetchGivesAnEmptyRecordAndHoldsBack) {
    api->failing.insert("/users/leaderboard");
    auto board = Read<Networking::NWLeaderboard>(SharedValueKeys::LEADERBOARD_CURRENT_BALANCE());
    EXPECT_EQ(board.Top.Count(), 0u);  // the reset record
    // The scripted reply also has an empty top list, so the rank is what tells the reset record
    // from a real answer.
    EXPECT_NE(board.UserRank, 4);
    // The reads at 2.5 s and 5.5 s after the failure enclose the hold-back: the first sends
    // nothing, the second sends request number two.
    host.RunFor(2.5);
    Read<Networking::NWLeaderboard>(SharedValueKeys::LEADERBOARD_CURRENT_BALANCE());
    EXPECT_EQ(api->Count("currentBalance"), 1);
    host.RunFor(3);
    api->failing.clear();
    EXPECT_EQ(Read<Networking::NWLeaderboard>(SharedValueKeys::LEADERBOARD_CURRENT_BALANCE()).UserRank, 4);
    EXPECT_EQ(api->Count("currentBalance"), 2);
}

TEST_F(SharedValueFixture, UnknownKeysAndWrongTypesFailAfterLogging) {
    EXPECT_EQ(SharedValueKeys::KeyFromLeaderboardType(LeaderboardType::adHocScore), std::nullopt);
    EXPECT_EQ(SharedValueKeys::KeyFromLeaderboardType(LeaderboardType::activity),
              SharedValueKeys::FEED_WINNINGS());
    EXPECT_EQ(SharedValueKeys::KeyFromLeaderboardType(LeaderboardType::highestBalance),
              "Leaderboard_highestBalance");
    // The last key does exist, but it holds feed items, so reading it as a leaderboard must fail
    // on the type. The missing key is logged as ''.
    const std::optional<std::string> keys[] = {
        SharedValueKeys::SPECIAL_EVENTS(), SharedValueKeys::HOME_SPECIAL_EVENTS(), std::nullopt,
        SharedValueKeys::KeyFromLeaderboardType(LeaderboardType::activity)};
    for (const auto& key : keys) {
        EXPECT_ANY_THROW(Read<Networking::NWLeaderboard>(key));
        // Guards the call to back() below, which is undefined on an empty list. The log grows over
        // the loop, so back() is the entry of this iteration.
        ASSERT_FALSE(log.Texts(Engine::LogLevel::Error).empty());
        EXPECT_NE(log.Texts(Engine::LogLevel::Error)
                      .back()
                      .find("Could not fetch CachedValue data for key '" + key.value_or("") + "': "),
                  std::string::npos);
    }
    // Even the key with the wrong type is rejected before any request goes out.
    EXPECT_TRUE(api->urls.empty());
}

TEST_F(SharedValueFixture, ADuplicateKeyKeepsTheFirstEntry) {
    bool called = false;
    // The rejected factory sets called if it ever runs. The later read must still give 1234 from
    // the first entry, not 1.
    EXPECT_FALSE(service->Insert<int>(
        [&](bool) -> Engine::Task<int> {
            called = true;
            co_return 1;
        },
        SharedValueKeys::ACTIVE_USERS(), std::nullopt));
    ASSERT_FALSE(log.Texts(Engine::LogLevel::Warning).empty());
    EXPECT_NE(log.Texts(Engine::LogLevel::Warning).back().find("CachedValue ActiveUsers already exists"),
              std::string::npos);
    EXPECT_EQ(Read<Networking::ActiveUsersCount>(SharedValueKeys::ACTIVE_USERS()).Count, 1234);
    EXPECT_FALSE(called);
}
