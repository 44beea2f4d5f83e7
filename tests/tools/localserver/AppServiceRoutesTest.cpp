#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

boost::json::value ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return boost::json::parse(text.str());
}

// Every prize the value lists (under "prizes", "awardedPrizes" or
// "prizePool"), each with the path it was found at. A won prize ("userPrize")
// is left out: one seeded event wins a prize this client has no definition
// of on purpose, for the claim that must refuse it.
void CollectPrizes(const boost::json::value& v, const std::string& path,
                   std::vector<std::pair<std::string, const boost::json::object*>>& out) {
    if (v.is_array()) {
        for (std::size_t i = 0; i < v.as_array().size(); ++i)
            CollectPrizes(v.as_array()[i], path + "[" + std::to_string(i) + "]", out);
        return;
    }
    if (!v.is_object()) return;
    for (const auto& [key, member] : v.as_object()) {
        const std::string at = path + "." + std::string(key);
        if ((key == "prizes" || key == "awardedPrizes") && member.is_array()) {
            for (std::size_t i = 0; i < member.as_array().size(); ++i)
                if (member.as_array()[i].is_object())
                    out.emplace_back(at + "[" + std::to_string(i) + "]", &member.as_array()[i].as_object());
        } else if (key == "prizePool" && member.is_object()) {
            out.emplace_back(at, &member.as_object());
        } else {
            CollectPrizes(member, at, out);
        }
    }
}

}  // namespace

// The client shows and claims a prize by its name, looked up in the app
// data's prize definitions: a seeded prize under any other name shows as
// nothing and pays out nothing the player has.
TEST(AppServiceRoutes, EverySeededPrizeNamesAPrizeDefinition) {
    const std::filesystem::path data = std::string(QUORVEL_SOURCE_DIR) + "/tools/localserver/data";
    const auto appData = ReadJson(data / "appdata.json");
    std::set<std::string> defined;
    for (const auto& [name, definition] : appData.at("prizeDefinitions").as_object())
        defined.insert(std::string(name));
    ASSERT_TRUE(defined.contains("Tokens"));
    std::vector<std::pair<std::string, boost::json::value>> files;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        if (entry.path().extension() == ".json")
            files.emplace_back(entry.path().filename().string(), ReadJson(entry.path()));
    std::vector<std::pair<std::string, const boost::json::object*>> prizes;
    for (const auto& [name, value] : files) CollectPrizes(value, name, prizes);
    ASSERT_FALSE(prizes.empty());
    for (const auto& [path, prize] : prizes) {
        const auto* name = prize->if_contains("name");
        ASSERT_TRUE(name && name->is_string()) << path;
        EXPECT_TRUE(defined.contains(std::string(name->as_string())))
            << path << " names \"" << name->as_string().c_str() << "\", which no prize definition has";
    }
}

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
