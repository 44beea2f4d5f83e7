// The developer routes of the local server: refused on the production stack
// (the default) before they change anything, answered on any other, each
// changing what the other routes serve, each reachable by the fault flags;
// and the first-time guide's completion on every stack.

#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <string>
#include <vector>

#include "tests/support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
namespace json = boost::json;

namespace {

const std::string V1 = LocalServerProcess::ApiVersion();
const std::string PHONE = "+15555550100";  // the seeded player's

// A default Reply, status 0 and a null body, means that no answer came; it matches none of the
// statuses the tests expect.
struct Reply {
    int status = 0;
    json::value body;
};

struct Server {
    LocalServerProcess process;
    explicit Server(std::vector<std::string> args) : process(Options(std::move(args))) {}
    // Static because it runs while process is being initialized, when the object has no finished
    // members to use.
    static LocalServerOptions Options(std::vector<std::string> args) {
        LocalServerOptions o;
        o.extraArgs = std::move(args);
        return o;
    }
    // Makes a new client for each request, which lets the const methods below send requests and
    // leaves no connection state between them. The token is a default header, so each request is
    // made as the seeded player.
    httplib::Client Client() const {
        httplib::Client c(process.Host());
        c.set_read_timeout(5);
        c.set_default_headers({{"Authorization", "Bearer " + LocalServerProcess::SeedToken()}});
        return c;
    }
    Reply Post(const std::string& path, const json::object& body) const {
        auto r = Client().Post(V1 + path, json::serialize(body), "application/json");
        if (!r) return {};
        return {r->status, json::parse(r->body)};
    }
    // Gives the reply's "data", or an empty object for anything but a 200. at() throws on a
    // missing key, so a failed read ends the test at the first field it looks up.
    json::object Get(const std::string& path) const {
        auto r = Client().Get(V1 + path);
        if (!r || r->status != 200) return {};
        return json::parse(r->body).as_object().at("data").as_object();
    }
    json::object User() const { return Get("/users?projection=all"); }
    // Reads the goals anew, so it shows the progress after the latest request. An unknown id gives
    // an empty object.
    json::object Goal(std::int64_t id) const {
        const json::object goals = Get("/users/progress_trackers");
        for (const auto& g : goals.at("goals").as_array())
            if (g.as_object().at("id").as_int64() == id) return g.as_object();
        return {};
    }
};

// -1 means that the reply has no error object, which also covers the null body of a lost reply, so
// it is told apart from the codes the tests expect.
std::int64_t ErrCode(const Reply& r) {
    const auto* e = r.body.is_object() ? r.body.as_object().if_contains("error") : nullptr;
    return e ? e->as_object().at("code").as_int64() : -1;
}

struct Route {
    const char* path;
    json::object body;
};

// One request per developer route, each with a body that a non-production stack accepts on the
// seeded data: the fault test expects a 200 for every one. Keep request_levels first, since
// another test takes its body as Routes()[0].
std::vector<Route> Routes() {
    return {
        {"/games/request_levels", {{"game_type", "MagnetGame"}, {"game_level", json::array{1}}, {"only_bots", true}}},
        {"/users/set_balance", {{"amount", 1234}}},
        {"/users/set_xp", {{"xp", 420}}},
        {"/users/progress_trackers/rollback_timestamps", {{"phone", PHONE}}},
        {"/users/progress_trackers/set_progress", {{"phone", PHONE}, {"id", 12}, {"progressValue", 12}}},
        {"/games/disable_bot_play", {{"phone", PHONE}, {"botPlayDisabled", true}, {"gameId", "match-1"}}},
    };
}

}  // namespace

TEST(DeveloperRoutes, AreRefusedOnTheProductionStackAndChangeNothing) {
    // No flag and an explicit PRODUCTION must behave alike. Each round starts its own server, so
    // the counts begin from the seed again.
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"--stack", "PRODUCTION"}}) {
        Server server(args);
        const auto before = server.User();
        const auto goalsBefore = server.Get("/users/progress_trackers");
        for (const auto& route : Routes()) {
            const Reply r = server.Post(route.path, route.body);
            EXPECT_EQ(r.status, 403) << route.path;
            EXPECT_EQ(ErrCode(r), 111) << route.path;
        }
        // Compared before the guide's completion is posted, because that request does change the
        // user. Whole objects are compared, so a change in a field no one thought of shows too.
        EXPECT_EQ(server.User(), before);
        EXPECT_EQ(server.Get("/users/progress_trackers"), goalsBefore);
        // Not a developer route: the guide's completion is served everywhere.
        EXPECT_EQ(server.Post("/users/ftue_complete", {}).status, 200);
        EXPECT_EQ(server.User().at("ftueCompletions").as_int64(), 1);
    }
}

// The steps share one server and build on each other: the game made by the first request is the
// one whose bot play is disabled, and the goal's progress is set before the timestamps are rolled
// back.
TEST(DeveloperRoutes, EachChangesWhatTheOtherRoutesServe) {
    Server server({"--stack", "LOCAL"});
    // A bots-only level: matched at once, in the game asked for.
    const Reply level = server.Post("/games/request_levels", Routes()[0].body);
    ASSERT_EQ(level.status, 200) << json::serialize(level.body);
    // The new session is expected at the front of the list; the last step of this test relies on
    // the same order.
    const json::object session = server.User().at("sessions").as_array().at(0).as_object();
    EXPECT_EQ(session.at("status").as_string(), "playing");
    EXPECT_EQ(session.at("gameType").as_string(), "MagnetGame");
    EXPECT_EQ(session.at("matchedLevel").as_int64(), 1);
    const std::string game(session.at("game").as_string());
    // Read before the switch is set, so that the true found afterwards can only come from the
    // request.
    EXPECT_FALSE(server.Get("/games/" + game).at("botPlayDisabled").as_bool());

    ASSERT_EQ(server.Post("/games/disable_bot_play",
                          {{"phone", PHONE}, {"botPlayDisabled", true}, {"gameId", game}})
                  .status,
              200);
    EXPECT_TRUE(server.Get("/games/" + game).at("botPlayDisabled").as_bool());

    ASSERT_EQ(server.Post("/users/set_balance", {{"amount", 1234}}).status, 200);
    EXPECT_EQ(server.User().at("account").as_int64(), 1234);

    // low and high bound the rank's XP band, and the lower bound belongs to it: 99 is still rank 2
    // (0 to 100), 100 is already rank 3 (100 to 200). Going from 420 down to 0 shows that the
    // value is set, not added, and that the rank can fall.
    struct XpCase {
        std::int64_t xp, rank, low, high;
    } xpCases[] = {{420, 6, 400, 500}, {0, 2, 0, 100}, {99, 2, 0, 100}, {100, 3, 100, 200}};
    for (const auto& c : xpCases) {
        ASSERT_EQ(server.Post("/users/set_xp", {{"xp", c.xp}}).status, 200);
        const auto user = server.User();
        EXPECT_EQ(user.at("xp").as_int64(), c.xp);
        EXPECT_EQ(user.at("rank").as_int64(), c.rank) << c.xp;
        EXPECT_EQ(user.at("currentRankXp").as_int64(), c.low) << c.xp;
        EXPECT_EQ(user.at("nextRankXp").as_int64(), c.high) << c.xp;
    }

    // Goal 12 is Active at 8 of 12: its target completes it, less opens it again.
    ASSERT_EQ(server.Post("/users/progress_trackers/set_progress",
                          {{"phone", PHONE}, {"id", 12}, {"progressValue", 12}})
                  .status,
              200);
    EXPECT_EQ(server.Goal(12).at("state").as_string(), "Complete");
    ASSERT_EQ(server.Post("/users/progress_trackers/set_progress",
                          {{"phone", PHONE}, {"id", 12}, {"progressValue", 3}})
                  .status,
              200);
    EXPECT_EQ(server.Goal(12).at("state").as_string(), "Active");
    EXPECT_EQ(server.Goal(12).at("progress").as_int64(), 3);
    // A claimed goal stays claimed.
    EXPECT_EQ(server.Post("/users/progress_trackers/set_progress",
                          {{"phone", PHONE}, {"id", 11}, {"progressValue", 0}})
                  .status,
              400);

    // Taken after the goal edits above, so the rollback is the only change between the two
    // snapshots.
    const auto before = server.Get("/users/progress_trackers");
    const Reply rolled = server.Post("/users/progress_trackers/rollback_timestamps", {{"phone", PHONE}});
    ASSERT_EQ(rolled.status, 200);
    const auto after = server.Get("/users/progress_trackers");
    // The route answers with the time it has stored, the same one the next read of the goals
    // serves.
    EXPECT_EQ(rolled.body.as_object().at("data").as_object().at("nextDailiesUpdate"), after.at("nextDailiesUpdate"));
    EXPECT_NE(before.at("nextDailiesUpdate"), after.at("nextDailiesUpdate"));
    // Times are ISO texts of one shape: a day earlier sorts before.
    EXPECT_LT(after.at("nextDailiesUpdate").as_string(), before.at("nextDailiesUpdate").as_string());
    // Here the earlier goal is picked by its place, not its id: index 1 has to be goal 12, or the
    // times of two different goals would be compared.
    EXPECT_LT(server.Goal(12).at("expireTime").as_string(),
              before.at("goals").as_array().at(1).as_object().at("expireTime").as_string());

    // Without only_bots the session waits for its opponent first.
    ASSERT_EQ(server.Post("/games/request_levels",
                          {{"game_type", "AsteroidGame"}, {"game_level", json::array{1}}, {"only_bots", false}})
                  .status,
              200);
    EXPECT_EQ(server.User().at("sessions").as_array().at(0).as_object().at("status").as_string(),
              "waiting_opponent");
}

TEST(DeveloperRoutes, RefuseBadBodiesAndAnotherPlayersPhone) {
    Server server({"--stack", "STAGING"});
    // Covers an unknown name or id, an empty list, a wrong type, a negative amount and a number
    // with trailing text.
    const Route bad[] = {
        {"/games/request_levels", {{"game_type", "NoSuchGame"}, {"game_level", json::array{1}}}},
        {"/games/request_levels", {{"game_type", "MagnetGame"}, {"game_level", json::array{}}}},
        {"/games/request_levels", {{"game_type", "MagnetGame"}, {"game_level", json::array{1}}, {"only_bots", "yes"}}},
        {"/users/set_balance", {{"amount", -1}}},
        {"/users/set_xp", {{"xp", "12a"}}},
        {"/users/progress_trackers/set_progress", {{"phone", PHONE}, {"id", 999}, {"progressValue", 1}}},
        {"/games/disable_bot_play", {{"phone", PHONE}, {"botPlayDisabled", true}, {"gameId", "no-such-game"}}},
    };
    for (const auto& route : bad) EXPECT_EQ(server.Post(route.path, route.body).status, 400) << route.path;
    for (const char* path : {"/users/progress_trackers/rollback_timestamps", "/users/progress_trackers/set_progress",
                             "/games/disable_bot_play"}) {
        // One body holds the fields of all three routes, with the goal and game that Routes() uses
        // successfully. Only the phone differs, so the refusal, and its code, must come from the
        // phone.
        const Reply r = server.Post(path, {{"phone", "+15550000000"}, {"id", 12}, {"progressValue", 1},
                                           {"botPlayDisabled", true}, {"gameId", "match-1"}});
        EXPECT_EQ(r.status, 400) << path;
        EXPECT_EQ(ErrCode(r), 5) << path;  // UserNotFound
    }
    // The balance is still the seeded 500, so the refused amount of -1 was not stored.
    EXPECT_EQ(server.User().at("account").as_int64(), 500);
}

TEST(DeveloperRoutes, FaultFlagsReachEachPath) {
    // Each flag names a path, the status to answer with and how many requests get it: "=503,1"
    // spends itself on the first request, and the second reaches the route.
    std::vector<std::string> args{"--stack", "LOCAL", "--fail", "/users/ftue_complete=503,1"};
    for (const auto& route : Routes()) {
        args.push_back("--fail");
        args.push_back(std::string(route.path) + "=503,1");
    }
    Server server(args);
    auto routes = Routes();
    // Added here and not in Routes(), whose entries are all expected to be refused with 403 on the
    // production stack, where this path is served.
    routes.push_back({"/users/ftue_complete", {}});
    for (const auto& route : routes) {
        EXPECT_EQ(server.Post(route.path, route.body).status, 503) << route.path;
        // The same body is sent again and must now be accepted, which proves both that the fault
        // is used up and that the route itself works.
        EXPECT_EQ(server.Post(route.path, route.body).status, 200) << route.path;
    }
}
