#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>

#include "tests/support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerProcess;

namespace {

// GET of `path` with the seeded player's token: (status, parsed body).
std::pair<int, boost::json::value> Get(const LocalServerProcess& server, const std::string& path) {
    httplib::Client client(server.Host());
    client.set_read_timeout(5);
    auto r = client.Get(LocalServerProcess::ApiVersion() + path,
                        {{"Authorization", "Bearer " + LocalServerProcess::SeedToken()}});
    if (!r) return {0, nullptr};
    boost::system::error_code ec;
    return {r->status, boost::json::parse(r->body, ec)};
}

}  // namespace

TEST(AppServiceRoutes, SharedValuesComeFromTheSeed) {
    LocalServerProcess server;
    auto [status, board] = Get(server, "/users/leaderboard?type=highestBalance&offset=1&limit=40");
    ASSERT_EQ(status, 200);
    const auto& data = board.at("data").as_object();
    EXPECT_EQ(data.at("type").as_string(), "highestBalance");
    ASSERT_EQ(data.at("top").as_array().size(), 1u);  // from the second row
    EXPECT_EQ(data.at("top").as_array()[0].at("username").as_string(), "localplayer");

    auto limited = Get(server, "/users/leaderboard?type=highestBalance&offset=0&limit=1");
    EXPECT_EQ(limited.second.at("data").at("top").as_array().size(), 1u);

    auto feed = Get(server, "/feeds/activity?type=winnings&id=&offset=0");
    ASSERT_EQ(feed.first, 200);
    EXPECT_EQ(feed.second.at("data").as_array().size(), 2u);

    auto count = Get(server, "/users/active_count");
    ASSERT_EQ(count.first, 200);
    EXPECT_EQ(count.second.at("data").as_int64(), 1287);
}

TEST(AppServiceRoutes, BadQueriesAreRefused) {
    LocalServerProcess server;
    for (const char* path :
         {"/users/leaderboard?offset=0", "/users/leaderboard?type=nosuch",
          "/users/leaderboard?type=surgeScore&limit=-1", "/users/leaderboard?type=surgeScore&offset=x",
          "/feeds/activity?type=adhoc", "/feeds/activity"}) {
        auto [status, body] = Get(server, path);
        EXPECT_EQ(status, 400) << path;
        EXPECT_EQ(body.at("error").at("code").as_int64(), 23) << path;
    }
}
