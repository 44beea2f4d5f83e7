// The local server's challenges over HTTP: the stake's moves and the
// statuses of sent, received, declined and cancelled challenges, the
// acknowledgement's session check, and the head-to-head record.

#include <httplib.h>
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/LocalServerProcess.h"

namespace {

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

// The opponents answer a sent challenge after `answerMs`.
struct ChallengeServerBase : ::testing::Test {
    // The options are built inside the initializer list because the server takes them when it is
    // constructed, before the constructor's body could fill them in.
    explicit ChallengeServerBase(const std::string& answerMs)
        : server([&] {
              LocalServerOptions o;
              o.extraArgs = {"--game-option", "challenge-answer-ms=" + answerMs};
              return o;
          }()),
          client(server.Host()) {}
    // Must stay declared before client: members are built in this order, and client needs the host
    // of a server that already exists.
    LocalServerProcess server;
    httplib::Client client;
    httplib::Headers auth{{"Authorization", "Bearer " + LocalServerProcess::SeedToken()}};

    // {status, the reply's JSON}.
    std::pair<int, boost::json::value> Post(const std::string& path, const std::string& body) {
        // Status 0 with a null body stands for no reply at all; it equals no HTTP status, so the
        // caller's check of the status fails. A body that is not JSON makes parse throw.
        auto r = client.Post(LocalServerProcess::ApiVersion() + path, auth, body, "application/json");
        if (!r) return {0, nullptr};
        return {r->status, boost::json::parse(r->body)};
    }
    // A failed check does not end the function: without a reply it returns null, on which the
    // callers' as_object() or at() throws, and the test fails there.
    boost::json::value Get(const std::string& pathAndQuery) {
        auto r = client.Get(LocalServerProcess::ApiVersion() + pathAndQuery, auth);
        EXPECT_TRUE(r && r->status == 200) << pathAndQuery;
        return r ? boost::json::parse(r->body).at("data") : boost::json::value();
    }
    // Asks the server anew on each call, so two calls around a request show what that request
    // changed.
    boost::json::object User() { return Get("/users?projection=standard").as_object(); }
    std::int64_t Account() { return User().at("account").as_int64(); }
    // The status of the player's session `id`, "" when it is gone.
    std::string StatusOf(const std::string& id) {
        // The user is kept in a variable because the loop walks an array inside it; a temporary in
        // the loop's range would be gone before the first step.
        const auto user = User();
        for (const auto& s : user.at("sessions").as_array())
            if (s.at("id") == id.c_str()) return std::string(s.at("status").as_string());
        return "";
    }
    // Returns the new session's id, which the other match requests take as their argument, or ""
    // after recording a failure if the server refuses.
    std::string Send(const std::string& name, int level) {
        auto [status, reply] = Post("/games/request_match", boost::json::serialize(boost::json::object{
                                                                {"type", "challenge"}, {"username", name}, {"level", level}}));
        EXPECT_EQ(status, 200) << reply;
        return status == 200 ? std::string(reply.at("data").at("sessionId").as_string()) : "";
    }
    static std::string Arg(const std::string& id) {
        return boost::json::serialize(boost::json::object{{"sessionId", id}});
    }
};

struct ChallengeServer : ChallengeServerBase {
    ChallengeServer() : ChallengeServerBase("0") {}
};
// 600000 ms are ten minutes, so no opponent answers while a test runs and a sent challenge stays
// open to be cancelled.
struct SlowChallengeServer : ChallengeServerBase {
    SlowChallengeServer() : ChallengeServerBase("600000") {}
};

TEST_F(SlowChallengeServer, ASentChallengeTakesItsStakeAndACancelGivesItBackOnce) {
    const auto start = Account();
    const std::string id = Send("quill", 2);  // any case of the name
    EXPECT_EQ(Account(), start - 25) << "level 2 stakes the tower's second entry";
    EXPECT_EQ(StatusOf(id), "playing");
    EXPECT_EQ(Post("/games/cancel_match", Arg(id)).first, 200);
    EXPECT_EQ(Account(), start);
    EXPECT_EQ(StatusOf(id), "");
    // The session went with the first cancel, so there is nothing left to refund. Paying the stake
    // out twice would show below as start + 25.
    EXPECT_EQ(Post("/games/cancel_match", Arg(id)).first, 400) << "a second cancel moves nothing";
    EXPECT_EQ(Account(), start);
    // Refused: a level past the table.
    for (const auto& [name, level] : std::vector<std::pair<std::string, int>>{
             {"Quill", 6}}) {
        auto [status, reply] = Post("/games/request_match", boost::json::serialize(boost::json::object{
                                                                {"type", "challenge"}, {"username", name}, {"level", level}}));
        EXPECT_EQ(status, 400) << name << " " << level;
    }
    // Compared after the refused request, so a stake taken before the level was checked would show
    // here.
    EXPECT_EQ(Account(), start);
}

TEST_F(ChallengeServer, ADeclineGivesTheStakeBackAndOnlyAnEndedChallengeIsAcknowledged) {
    const auto start = Account();
    const std::string id = Send("Tamsin", 1);
    std::string status;
    // Even with a delay of 0 the answer may come after the reply to the request, so the status is
    // polled: up to 100 times, 20 ms apart, about two seconds plus the requests. The last status
    // seen is kept for the check below.
    for (int i = 0; i < 100 && (status = StatusOf(id)) != "rejected"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(status, "rejected") << "Tamsin declines";
    // Checked before the acknowledgement: the stake comes back with the decline itself, and
    // acknowledging only removes the session.
    EXPECT_EQ(Account(), start);
    EXPECT_EQ(Post("/games/acknowledge_match", Arg("challenge-kestrel-2")).first, 400) << "still running";
    EXPECT_EQ(Post("/games/acknowledge_match", Arg(id)).first, 200);
    EXPECT_EQ(StatusOf(id), "");
    EXPECT_EQ(Post("/games/acknowledge_match", Arg(id)).first, 400) << "no such session any more";
}

TEST_F(ChallengeServer, AcceptTakesTheStakeOnceAndDeclineDropsOnlyAReceivedChallenge) {
    const auto start = Account();
    auto [accepted, user] = Post("/games/accept_match", Arg("challenge-kestrel-1"));
    ASSERT_EQ(accepted, 200) << user;
    // The accept's own reply already carries the user with the stake of 10 taken.
    EXPECT_EQ(user.at("data").at("account").as_int64(), start - 10);
    EXPECT_EQ(StatusOf("challenge-kestrel-1"), "playing");
    EXPECT_EQ(Post("/games/accept_match", Arg("challenge-kestrel-1")).first, 400) << "accepted already";
    EXPECT_EQ(Post("/games/decline_match", Arg("challenge-kestrel-1")).first, 400);
    // Neither refused request moves the balance: a second stake would give start - 20, a refund by
    // the decline would give start.
    EXPECT_EQ(Account(), start - 10);
    EXPECT_EQ(Post("/games/decline_match", Arg("no-such-session")).first, 400);
}

TEST_F(ChallengeServer, TheHeadToHeadRecordHasATotalAndTheLastTenGamesNewestFirst) {
    const auto ossian = Get("/users/find_stats?username=Ossian").as_object();
    // Wins are keyed by username, and the two counts add up to the matches: 1 + 7 = 8.
    const auto& total = ossian.at("stats").at("total").as_object();
    EXPECT_EQ(total.at("matches").as_int64(), 8);
    EXPECT_EQ(total.at("wins").at("localplayer").at("count").as_int64(), 1);
    EXPECT_EQ(total.at("wins").at("Ossian").at("count").as_int64(), 7);
    const auto tamsin = Get("/users/find_stats?username=Tamsin").as_object();
    const auto& games = tamsin.at("recentGames").as_array();
    ASSERT_EQ(games.size(), 10u);
    EXPECT_EQ(games[0].at("level").as_int64(), 5) << "the newest, at the top level";
    // A pair without games gets an empty object, not a total of zeros, so a reader must not expect
    // "total" to be there.
    EXPECT_TRUE(Get("/users/find_stats?username=Quill").at("stats").as_object().empty());
    EXPECT_EQ(Get("/users/find_challengees?limit=2").at("users").as_array().size(), 2u);
}

TEST_F(ChallengeServer, FindTakesTheSeededOpponentsAndTheMatchmakingBotOnlyWhenBotsAreAllowed) {
    // Takes the users from either shape of the reply, a bare array or an object with "users".
    // Comparing the whole list of names also catches an extra or repeated match.
    auto names = [&](const std::string& query) {
        std::vector<std::string> out;
        const auto data = Get("/users/find?" + query);
        const auto& users = data.is_array() ? data.as_array() : data.at("users").as_array();
        for (const auto& u : users) out.emplace_back(u.at("username").as_string());
        return out;
    };
    EXPECT_EQ(names("username=Ossian"), std::vector<std::string>{"Ossian"});
    EXPECT_TRUE(names("username=Botley&allowBots=False").empty());
    // An assertion, because the lines below take the first user of the same query and at(0) would
    // throw on an empty list.
    ASSERT_EQ(names("username=Botley&allowBots=True"), std::vector<std::string>{"Botley"});
    const auto data = Get("/users/find?username=Botley&allowBots=True");
    const auto& bot = (data.is_array() ? data.as_array() : data.at("users").as_array()).at(0);
    EXPECT_GT(bot.at("rank").as_int64(), 0) << "the summary shows the bot's rank badge from this record";
}

}  // namespace
