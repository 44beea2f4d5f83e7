/*
 * Runs the local server as a separate process and checks what it answers over HTTP: the reply
 * envelopes, tokens, user changes, injected faults, bad requests, start and stop, and whole
 * matches. Tests do not share a server; the fixture or the test body starts one with the options
 * it needs. Replies mostly go through Data or ExpectError, which check the envelope before a test
 * reads a value from it. Requests within a test often build on each other, since they change the
 * player, use up the count of a fault rule or race a round timer, so their order matters.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/LocalServerProcess.h"

using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;

namespace {

// The prefix put before the paths the tests request. One fault rule below spells it out as /v1, so
// that rule has to change with it.
const std::string V1 = LocalServerProcess::ApiVersion();

// Writes the Bearer scheme in every case, which is why the test of refused headers builds its own.
httplib::Headers Auth(const std::string& token = LocalServerProcess::SeedToken()) {
    return {{"Authorization", "Bearer " + token}};
}

// The five second limits make a server that hangs fail the test instead of blocking it. Tests of
// held answers shorten the read limit on the client they get, then use a second client for the
// requests that must succeed.
httplib::Client ClientFor(const LocalServerProcess& server) {
    httplib::Client client(server.Host());
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    return client;
}

// The body goes out with POST and PUT only; for GET and DELETE it is ignored. An unknown verb
// fails the test but still sends a GET, because a Result has to be returned.
httplib::Result Send(httplib::Client& client, const std::string& method, const std::string& path,
                     const httplib::Headers& headers = {}, const std::string& body = "{}") {
    if (method == "GET") return client.Get(path, headers);
    if (method == "POST") return client.Post(path, headers, body, "application/json");
    if (method == "PUT") return client.Put(path, headers, body, "application/json");
    if (method == "DELETE") return client.Delete(path, headers);
    ADD_FAILURE() << "no such verb in the test: " << method;
    return client.Get(path, headers);
}

// Reads through r without a check, so the caller must know there was an answer. When the text is
// not JSON the failure is recorded and the value returned is null.
boost::json::value Json(const httplib::Result& r) {
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(r->body, ec);
    EXPECT_FALSE(ec) << "not JSON: " << r->body;
    return v;
}

// Checks the failure shape {"error": {"code": code, "msg": text}}.
void ExpectError(const httplib::Result& r, int status, int code, const std::string& what) {
    // A failed ASSERT leaves only this function and the calling test goes on. A caller that reads
    // r afterwards has to check it again.
    ASSERT_TRUE(r) << what << ": no answer";
    EXPECT_EQ(r->status, status) << what << ": " << r->body;
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json") << what;
    boost::json::value v = Json(r);
    ASSERT_TRUE(v.is_object()) << what;
    // if_contains gives a null pointer for an absent key, so a reply of the wrong shape becomes a
    // test failure here instead of an exception from at().
    const auto* error = v.as_object().if_contains("error");
    ASSERT_TRUE(error && error->is_object()) << what << ": " << r->body;
    EXPECT_EQ(error->as_object().at("code").as_int64(), code) << what;
    EXPECT_TRUE(error->as_object().at("msg").is_string()) << what;
    // A reply holds either "error" or "data", not both.
    EXPECT_FALSE(v.as_object().contains("data")) << what;
}

// Unwraps a successful reply. It returns a value, and gtest's ASSERT macros work only in void
// functions, so it records failures and returns null instead. Callers check is_object() before
// they read members where a null would otherwise throw.
boost::json::value Data(const httplib::Result& r, const std::string& what) {
    EXPECT_TRUE(r) << what << ": no answer";
    if (!r) return nullptr;
    EXPECT_EQ(r->status, 200) << what << ": " << r->body;
    boost::json::value v = Json(r);
    if (!v.is_object() || !v.as_object().contains("data")) {
        ADD_FAILURE() << what << ": no \"data\" in " << r->body;
        return nullptr;
    }
    // Returned as a copy, so a caller may pass a temporary Result and keep the value.
    return v.as_object().at("data");
}

// gtest builds a new fixture object for each test, so every TEST_F gets a newly started server
// with default options, and a change made to the player in one test meets no other test's
// requests.
class LocalServerTest : public ::testing::Test {
protected:
    LocalServerProcess server;
    // Declared after server because it is built from the server's address. Members are initialized
    // in the order of their declaration.
    httplib::Client client = ClientFor(server);
};

}  // namespace

TEST_F(LocalServerTest, RepliesInTheDataEnvelopeWithBothVersionHeaders) {
    auto r = client.Post(V1 + "/startup", R"({"installed":false,"foregrounded":false})", "application/json");
    boost::json::value data = Data(r, "/startup");
    // Also guards the header checks below: Data returns null when there was no answer, so the test
    // stops here before r is read.
    ASSERT_TRUE(data.is_object());
    EXPECT_TRUE(data.as_object().at("tosLink").is_string());
    EXPECT_EQ(r->get_header_value("Content-Type"), "application/json");
    // The client version is compared with the default that applies when clientMinVersion is not
    // set. The server's own version only has to be present.
    EXPECT_EQ(r->get_header_value("X-QV-Client-Version"), "0.1.0");
    EXPECT_FALSE(r->get_header_value("X-QV-Server-Version").empty());
}

TEST_F(LocalServerTest, AnswersEveryStartUpPath) {
    struct Case {
        std::string method, path;
        boost::json::kind kind;
        std::string key;  // a key the record must hold, for objects
    };
    // The requests run in this order against one server, so finishing the session and registering
    // must leave the later paths working. "data" is not always an object: the tower data is an
    // array and the queue rank a bare integer.
    const Case cases[] = {
        {"POST", "/startup", boost::json::kind::object, "tosLink"},
        {"GET", "/config/appData", boost::json::kind::object, "tosLink"},
        {"GET", "/config/towerdata", boost::json::kind::array, ""},
        {"GET", "/config/charitydata", boost::json::kind::object, "charityName"},
        {"GET", "/users?projection=standard", boost::json::kind::object, "sessions"},
        {"POST", "/users", boost::json::kind::object, "username"},
        {"POST", "/users/session_start?projection=all", boost::json::kind::object, "inviteData"},
        {"POST", "/users/session_finish", boost::json::kind::object, ""},
        {"POST", "/users/register", boost::json::kind::object, "username"},
        {"GET", "/users/queue_rank", boost::json::kind::int64, ""},
        {"POST", "/games/cancel_request_level", boost::json::kind::object, "username"},
    };
    for (const auto& c : cases) {
        boost::json::value data = Data(Send(client, c.method, V1 + c.path, Auth()), c.path);
        EXPECT_EQ(data.kind(), c.kind) << c.path;
        // The object check keeps as_object() from throwing after a failed request, which the
        // comparison of kinds has already reported.
        if (!c.key.empty() && data.is_object()) {
            EXPECT_TRUE(data.as_object().contains(c.key)) << c.path;
        }
    }
}

TEST_F(LocalServerTest, SeededPlayerIsPlayingWithNoRunningMatch) {
    // Start-up routes such a player to the shell: queue status "playing" and
    // no live session.
    boost::json::value user =
        Data(client.Post(V1 + "/users/session_start?projection=all", Auth(), "{}", "application/json"),
             "session start");
    ASSERT_TRUE(user.is_object());
    EXPECT_EQ(user.at("inviteData").at("status"), "playing");
    // Only the seeded challenges (ChallengeService.cpp), none of them live.
    for (const auto& s : user.at("sessions").as_array()) {
        EXPECT_EQ(s.at("type"), "challenge");
        EXPECT_FALSE(s.at("isLive").as_bool());
    }
    // The rank is a plain number in "data", and a player who is already playing gets one too.
    EXPECT_EQ(Data(client.Get(V1 + "/users/queue_rank", Auth()), "queue rank"), 17);
}

TEST_F(LocalServerTest, BriefProjectionLeavesOutTheHeavyParts) {
    boost::json::value brief = Data(client.Get(V1 + "/users?projection=brief", Auth()), "brief");
    ASSERT_TRUE(brief.is_object());
    EXPECT_TRUE(brief.as_object().contains("username"));
    EXPECT_FALSE(brief.as_object().contains("sessions"));
    EXPECT_FALSE(brief.as_object().contains("available_games"));
    // The same player does have available_games under "all", so its absence above comes from the
    // projection and not from a player without any.
    boost::json::value all = Data(client.Get(V1 + "/users?projection=all", Auth()), "all");
    EXPECT_TRUE(all.as_object().contains("available_games"));
}

TEST_F(LocalServerTest, ProjectionMustBeGivenAndKnown) {
    // Three refusals: no projection, an unknown one, and "All", which shows that the match is
    // case-sensitive because "all" is accepted.
    for (const std::string path : {"/users", "/users?projection=everything", "/users?projection=All"})
        ExpectError(client.Get(V1 + path, Auth()), 400, 23, path);
    ExpectError(client.Post(V1 + "/users/session_start", Auth(), "{}", "application/json"), 400, 23,
                "session start without projection");
}

TEST_F(LocalServerTest, AuthenticatedPathsNeedThePlayersBearerToken) {
    const std::pair<std::string, std::string> paths[] = {
        {"GET", "/users?projection=all"},
        {"POST", "/users"},
        {"POST", "/users/session_start?projection=all"},
        {"POST", "/users/session_finish"},
        {"POST", "/users/register"},
        {"GET", "/users/queue_rank"},
        {"POST", "/games/cancel_request_level"},
    };
    // In order: no header, an unknown token, an empty token, the right token without a scheme, the
    // right token under another scheme, and the right token with one more character, which rules
    // out a match by prefix.
    const httplib::Headers badHeaders[] = {
        {},
        {{"Authorization", "Bearer wrong-token"}},
        {{"Authorization", "Bearer "}},
        {{"Authorization", LocalServerProcess::SeedToken()}},
        {{"Authorization", "Basic " + LocalServerProcess::SeedToken()}},
        {{"Authorization", "Bearer " + LocalServerProcess::SeedToken() + "x"}},
    };
    // Seven paths with six headers each make 42 requests. The paths carry a valid projection where
    // one is needed, so the 401 can only be about the token. Code 17 means the token was refused,
    // while code 5 in later tests means the token was accepted but has no user.
    for (const auto& [method, path] : paths) {
        for (const auto& headers : badHeaders)
            ExpectError(Send(client, method, V1 + path, headers), 401, 17, path);
    }
    // The configuration and start-up paths are open to a signed-out client.
    for (const std::string path : {"/config/appData", "/config/towerdata", "/config/charitydata"})
        Data(client.Get(V1 + path), path);
    Data(client.Post(V1 + "/startup", "{}", "application/json"), "/startup");
}

TEST_F(LocalServerTest, UserChangeObjectUpdatesThePlayer) {
    auto r = client.Post(
        V1 + "/users", Auth(),
        R"({"adjustId":"adj-1","profile":{"strictMatchmakingMode":true,"subscribePN":3,"pictureURL":null}})",
        "application/json");
    boost::json::value user = Data(r, "change");
    ASSERT_TRUE(user.is_object());
    EXPECT_EQ(user.at("adjustId"), "adj-1");
    EXPECT_EQ(user.at("profile").at("strictMatchmakingMode"), true);
    EXPECT_EQ(user.at("profile").at("subscribePN"), 3);
    // Keys the change object does not name are kept.
    EXPECT_EQ(user.at("profile").at("excludeBots"), false);
    // A second request shows that the change was stored and not merely echoed in the reply to the
    // POST.
    boost::json::value read = Data(client.Get(V1 + "/users?projection=all", Auth()), "read back");
    EXPECT_EQ(read.at("profile").at("strictMatchmakingMode"), true);
}

TEST_F(LocalServerTest, BadUserChangeIsRefusedAndChangesNothing) {
    // Each body breaks one rule: a key that may not be changed, a value of the wrong type, a
    // fraction where an integer is needed, or a number too big for 32 bits (99999999999 against
    // 2147483647). The first also holds a valid adjustId, which must not be applied when its
    // neighbour is refused.
    const std::string bodies[] = {
        R"({"adjustId":"a","username":"someone-else"})",
        R"({"adjustId":5})",
        R"({"deleteAccount":"yes"})",
        R"({"profile":{"excludeBots":1}})",
        R"({"profile":{"subscribePN":1.5}})",
        R"({"profile":{"subscribePN":99999999999}})",
        R"({"profile":{"account":1000000}})",
        R"({"profile":[]})",
    };
    for (const auto& body : bodies)
        ExpectError(client.Post(V1 + "/users", Auth(), body, "application/json"), 400, 4, body);
    boost::json::value user = Data(client.Get(V1 + "/users?projection=all", Auth()), "read back");
    EXPECT_EQ(user.at("username"), "localplayer");
    // Still null although the first body carried a valid "a": a change object is taken whole or
    // not at all.
    EXPECT_TRUE(user.at("adjustId").is_null());
}

TEST_F(LocalServerTest, DeletedAccountHasNoSessionUntilRegistered) {
    // The token stays valid after the deletion. The next request therefore fails with code 5, no
    // user, and not with code 17, a refused token.
    Data(client.Post(V1 + "/users", Auth(), R"({"deleteAccount":true})", "application/json"), "delete");
    ExpectError(client.Post(V1 + "/users/session_start?projection=all", Auth(), "{}", "application/json"),
                401, 5, "after delete");
}

TEST(LocalServerNoSessionTest, SessionStartFindsNoUserUntilRegistered) {
    LocalServerOptions options;
    // The server starts without a user for the seeded token, so the token passes but finds nobody
    // until the register call.
    options.noSession = true;
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    // Start-up takes a 401 with UserNotFound to the landing page, after a
    // session finish that must succeed.
    ExpectError(client.Post(V1 + "/users/session_start?projection=all", Auth(), "{}", "application/json"),
                401, 5, "session start");
    ExpectError(client.Get(V1 + "/users?projection=standard", Auth()), 401, 5, "user read");
    Data(client.Post(V1 + "/users/session_finish", Auth(), "{}", "application/json"), "session finish");
    Data(client.Post(V1 + "/startup", "{}", "application/json"), "startup");

    // Registering makes the user for the same token, and the session start that failed with 401
    // above now succeeds with the same headers.
    Data(client.Post(V1 + "/users/register", Auth(), "{}", "application/json"), "register");
    Data(client.Post(V1 + "/users/session_start?projection=all", Auth(), "{}", "application/json"),
         "session start after register");
}

// A brand-new player, asked for on the command line or through the
// environment scripts/run passes on: admitted with the intro not played,
// playing once activated with a user name.
TEST(LocalServerNewPlayerTest, StartsAdmittedWithTheIntroNotPlayedUntilActivated) {
    LocalServerOptions byFlag;
    byFlag.extraArgs = {"--new-player"};
    LocalServerOptions byEnvironment;
    byEnvironment.env = {{"QUORVEL_LOCAL_NEW_PLAYER", "1"}};
    // The loop goes over pointers so that the address tells which options are in use. Each round
    // starts its own server, because activating the player would spoil the admitted state for the
    // next one.
    for (const auto* options : {&byFlag, &byEnvironment}) {
        const std::string how = options == &byFlag ? "--new-player" : "QUORVEL_LOCAL_NEW_PLAYER=1";
        LocalServerProcess server(*options);
        auto client = ClientFor(server);
        auto start =
            client.Post(V1 + "/users/session_start?projection=all", Auth(), "{}", "application/json");
        ASSERT_TRUE(start && start->status == 200) << how;
        // Held as a copy, since Json returns a temporary that is gone at the end of this
        // statement.
        const auto user = Json(start).at("data").as_object();
        EXPECT_EQ(user.at("inviteData").at("status"), "admitted") << how;
        EXPECT_EQ(user.at("profile").at("onboardingPrefs").at("newAcctIntro"), false) << how;
        // The reply to the activation already carries the changed user, so the new status is read
        // from it without another session start.
        auto activated =
            client.Post(V1 + "/users/activate", Auth(), R"({"username":"newbie_7"})", "application/json");
        ASSERT_TRUE(activated && activated->status == 200) << how;
        EXPECT_EQ(Json(activated).at("data").at("inviteData").at("status"), "playing") << how;
    }
    // Without either, the seeded player plays and has played the intro.
    LocalServerProcess seeded;
    auto client = ClientFor(seeded);
    auto start = client.Post(V1 + "/users/session_start?projection=all", Auth(), "{}", "application/json");
    ASSERT_TRUE(start && start->status == 200);
    EXPECT_EQ(Json(start).at("data").at("inviteData").at("status"), "playing");
}

TEST(LocalServerFaultTest, FailsCountTimesThenAnswers) {
    LocalServerOptions options;
    // A rule is path=status,count. With 503,2 the first two requests to /startup fail and the
    // third gets the normal answer.
    options.fail = {"/startup=503,2", "/v1/config/appData=500,1"};
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    for (int i = 0; i < 2; ++i) {
        auto r = client.Post(V1 + "/startup", "{}", "application/json");
        // An injected 503 and an injected 500 both carry code 22, so the code does not tell them
        // apart; the status does.
        ExpectError(r, 503, 22, "attempt " + std::to_string(i + 1));
        // Failures carry the version headers too.
        EXPECT_EQ(r->get_header_value("X-QV-Client-Version"), "0.1.0");
    }
    Data(client.Post(V1 + "/startup", "{}", "application/json"), "third attempt");
    // A rule given with the API prefix works the same.
    ExpectError(client.Get(V1 + "/config/appData"), 500, 22, "prefixed rule");
    Data(client.Get(V1 + "/config/appData"), "after the prefixed rule");
}

TEST(LocalServerFaultTest, FailsAlwaysWithoutACountAndOnlyTheNamedPath) {
    LocalServerOptions options;
    options.fail = {"/config/towerdata=401"};
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    // This path is open without a token, so the 401 comes from the rule. It carries the same code
    // 17 as a real refusal, and a client cannot tell the two apart.
    for (int i = 0; i < 3; ++i) ExpectError(client.Get(V1 + "/config/towerdata"), 401, 17, "always");
    Data(client.Get(V1 + "/config/charitydata"), "another path");
}

TEST(LocalServerFaultTest, StatusZeroClosesTheConnectionWithoutAnAnswer) {
    LocalServerOptions options;
    // Status 0 stands for no reply at all: the client gets an empty Result instead of an HTTP
    // status. The count of 1 lets the next request through.
    options.fail = {"/startup=0,1"};
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    auto r = client.Post(V1 + "/startup", "{}", "application/json");
    EXPECT_FALSE(r) << "got an answer: " << (r ? r->body : "");
    Data(client.Post(V1 + "/startup", "{}", "application/json"), "after the dropped one");
}

TEST(LocalServerFaultTest, DelayHoldsOnlyTheNamedPath) {
    LocalServerOptions options;
    options.delay = {"/config/appData=5000"};
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    // The arguments are seconds and microseconds, so this client gives up after 300 ms, long
    // before the delay is over.
    client.set_read_timeout(0, 300 * 1000);
    auto held = client.Get(V1 + "/config/appData");
    EXPECT_FALSE(held);
    // Error::Read tells a reply that did not come in time from a connection that could not be
    // made.
    EXPECT_EQ(held.error(), httplib::Error::Read);
    // A second client with the usual five seconds, since the first would give up after 300 ms. It
    // also shows that the server answers others while one request is held.
    auto other = ClientFor(server);
    Data(other.Get(V1 + "/config/towerdata"), "undelayed path");
}

// A held request has not happened yet; a held reply belongs to a request
// that has: a client that stopped waiting for its sign-up finds the account
// made or not.
TEST(LocalServerFaultTest, DelayHoldsTheRequestAndDelayReplyOnlyItsAnswer) {
    struct Case {
        const char* option;
        bool registered;
    } cases[] = {{"--delay", false}, {"--delay-reply", true}};
    // Each option needs its own server, because the registration changes the state that is
    // checked. With --delay the request waits before it is handled, so the session start finds no
    // user and gets 401. With --delay-reply the account is made first and only the answer waits,
    // so it gets 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        LocalServerOptions options;
        options.noSession = true;
        options.extraArgs = {c.option, "/users/register=5000"};
        LocalServerProcess server(options);
        auto client = ClientFor(server);
        client.set_read_timeout(0, 300 * 1000);
        EXPECT_FALSE(client.Post(V1 + "/users/register", Auth(), "{}", "application/json"))
            << "the answer was held";
        // The question must be asked while the first request is still held. Once the delay of
        // --delay had run out, the account would exist in both cases.
        auto other = ClientFor(server);
        auto start = other.Post(V1 + "/users/session_start?projection=all", Auth(), "{}", "application/json");
        ASSERT_TRUE(start);
        EXPECT_EQ(start->status, c.registered ? 200 : 401) << start->body;
    }
}

TEST(LocalServerFaultTest, VersionHeadersFollowTheOptions) {
    LocalServerOptions options;
    options.clientMinVersion = "9.9.9";
    options.serverVersion = "2.5.0";
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    // The second path does not exist, which shows that error replies carry the configured versions
    // as well.
    for (const std::string path : {"/config/appData", "/nowhere"}) {
        auto r = client.Get(V1 + path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->get_header_value("X-QV-Client-Version"), "9.9.9") << path;
        EXPECT_EQ(r->get_header_value("X-QV-Server-Version"), "2.5.0") << path;
    }
}

TEST_F(LocalServerTest, BadBodiesGet400) {
    // Two texts that are not JSON, two JSON values that are not objects, and an object whose field
    // has the wrong type. All get code 111, unlike a refused user change, which gets code 4.
    const std::string bodies[] = {"{bad", R"({"installed":)", "[1,2]", "\"text\"", R"({"installed":"yes"})"};
    for (const auto& body : bodies)
        ExpectError(client.Post(V1 + "/startup", body, "application/json"), 400, 111, body);
    ExpectError(client.Post(V1 + "/users/register", Auth(), "{bad", "application/json"), 400, 111,
                "register");
    // An empty body counts as the empty object.
    Data(client.Post(V1 + "/startup", "", "application/json"), "empty body");
}

TEST_F(LocalServerTest, UnknownPathsGet404) {
    // Paths must match exactly: a trailing slash, a missing or different version and the bare
    // prefix are all unknown. The last one, the prefix followed by x, shows that the prefix has to
    // end at a slash. No token is sent, so an unknown path answers 404 before any 401.
    const std::string paths[] = {V1 + "/nope", V1 + "/users/",  V1, "/startup", "/v2/startup",
                                 "/",          V1 + "x/startup"};
    for (const auto& path : paths) ExpectError(client.Get(path), 404, 111, path);
}

TEST_F(LocalServerTest, WrongVerbsGet405WithTheAllowedOnes) {
    struct Case {
        std::string method, path, allow;
    };
    // Allow is compared as a whole string, so the order in "GET, POST" counts. A path with two
    // verbs has to list both.
    const Case cases[] = {
        {"GET", "/startup", "POST"},
        {"POST", "/config/appData", "GET"},
        {"PUT", "/users", "GET, POST"},
        {"DELETE", "/users/session_start", "POST"},
        {"GET", "/games/cancel_request_level", "POST"},
    };
    for (const auto& c : cases) {
        auto r = Send(client, c.method, V1 + c.path, Auth());
        ExpectError(r, 405, 111, c.method + " " + c.path);
        // ExpectError returns to this loop even when there was no answer, so r is checked again
        // before its header is read.
        if (r) {
            EXPECT_EQ(r->get_header_value("Allow"), c.allow) << c.path;
        }
    }
}

TEST_F(LocalServerTest, GarbageAndOversizedRequestsGetJsonErrorsAndTheServerLives) {
    // A request line the HTTP layer cannot read.
    {
        // A raw socket, because the HTTP client can send only well-formed requests.
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server.Port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // The empty line at the end closes the request head, so the server has no reason to wait
        // for more before it answers.
        const std::string garbage = "\x01\x02 NOT HTTP AT ALL\r\n\r\n";
        ASSERT_EQ(write(fd, garbage.data(), garbage.size()), static_cast<ssize_t>(garbage.size()));
        // Read the head, then as much body as it announces.
        timeval timeout{5, 0};
        // Bounds each read to five seconds. A timeout makes read return -1, which ends the loop
        // below with whatever has arrived.
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        std::string reply;
        char chunk[1024];
        // True once the whole reply is there. The 4 is the length of the blank line that ends the
        // head, and the 16 that of "Content-Length: ". With the head ending at offset 100 and a
        // length of 40, it takes 144 bytes. A head without that field counts as complete by
        // itself.
        auto complete = [&reply] {
            std::size_t headEnd = reply.find("\r\n\r\n");
            if (headEnd == std::string::npos) return false;
            std::size_t at = reply.find("Content-Length: ");
            if (at == std::string::npos || at > headEnd) return true;
            return reply.size() >= headEnd + 4 + std::stoul(reply.substr(at + 16));
        };
        ssize_t n = 0;
        // Completeness is tested before each read, since a connection that the server keeps open
        // would make one more read wait for the whole timeout.
        while (!complete() && (n = read(fd, chunk, sizeof chunk)) > 0)
            reply.append(chunk, static_cast<std::size_t>(n));
        close(fd);
        EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply;
        EXPECT_NE(reply.find("{\"error\":{\"code\":111"), std::string::npos) << reply;
    }
    // 2097152 spaces. The answer is 413 and not the 400 of a body that is no JSON, so the size is
    // what gets it refused.
    ExpectError(client.Post(V1 + "/startup", std::string(2 * 1024 * 1024, ' '), "application/json"), 413, 111,
                "oversized body");
    // An ordinary request after both bad ones shows that the process is still up.
    Data(client.Get(V1 + "/config/appData"), "still serving");
}

TEST_F(LocalServerTest, ListensOnLoopbackOnly) {
    // The kernel's own table: the listening socket of this port is bound to
    // 127.0.0.1 (0100007F), not to every address (00000000).
    std::ifstream tcp("/proc/net/tcp");
    ASSERT_TRUE(tcp);
    std::string line;
    char portHex[8];
    // The kernel's table writes ports as four uppercase hex digits, so 8080 becomes "1F90". The
    // largest port gives FFFF, which fits the buffer with its terminator.
    std::snprintf(portHex, sizeof portHex, "%04X", server.Port());
    std::vector<std::string> listening;
    // Skips the table's heading line.
    std::getline(tcp, line);
    while (std::getline(tcp, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        // State 0A is a listening socket. The local field reads address:port, so the part after
        // the colon is compared with the port. Connections that use the same port have other
        // states and are left out.
        if (state == "0A" && local.substr(local.find(':') + 1) == portHex) listening.push_back(local);
    }
    ASSERT_EQ(listening.size(), 1u);
    EXPECT_EQ(listening[0], std::string("0100007F:") + portHex);

    // And from outside: any non-loopback address of this machine is refused.
    ifaddrs* addrs = nullptr;
    ASSERT_EQ(getifaddrs(&addrs), 0);
    for (ifaddrs* a = addrs; a; a = a->ifa_next) {
        // An interface may have no address at all, and then ifa_addr is null. Other address
        // families do not fit a sockaddr_in.
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
        // A copy, so that the port can be set without changing the list that getifaddrs owns.
        sockaddr_in addr = *reinterpret_cast<sockaddr_in*>(a->ifa_addr);
        if ((ntohl(addr.sin_addr.s_addr) >> 24) == 127) continue;
        addr.sin_port = htons(static_cast<uint16_t>(server.Port()));
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        // connect returns 0 only when something accepted the connection. A machine with loopback
        // alone has no address to try here.
        EXPECT_NE(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << a->ifa_name;
        close(fd);
    }
    freeifaddrs(addrs);
}

TEST(LocalServerStartTest, BadSeedFolderStopsTheServerBeforeItListens) {
    // The process id keeps test runs at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("localserver-seed-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Starts from a full copy of the good data, so the file damaged next is the only reason for
    // the server to fail.
    std::filesystem::copy(
        LocalServerProcess::DataDir(), dir,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The object breaks off after its key. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk before the server reads it.
    std::ofstream(dir / "player.json") << "{\"username\": ";
    LocalServerOptions options;
    options.dataDir = dir.string();
    EXPECT_THROW(LocalServerProcess{options}, std::runtime_error);
    // The second case is a missing file: player.json becomes readable JSON again, and world.json
    // is gone.
    std::filesystem::remove(dir / "world.json");
    std::ofstream(dir / "player.json") << "{}";
    EXPECT_THROW(LocalServerProcess{options}, std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(LocalServerStartTest, StopsCleanlyAfterServing) {
    LocalServerOptions options;
    options.delay = {"/config/appData=10000"};
    LocalServerProcess server(options);
    auto held = ClientFor(server);
    held.set_read_timeout(0, 100 * 1000);
    EXPECT_FALSE(held.Get(V1 + "/config/appData"));  // still held when the stop comes
    // An idle keep-alive connection stays open across the stop as well.
    auto idle = ClientFor(server);
    // The connection stays open after the reply, so at the stop the server has both a held request
    // and a client that sends nothing. Neither may keep Stop from returning 0.
    idle.set_keep_alive(true);
    Data(idle.Get(V1 + "/users?projection=all", Auth()), "a user read");
    EXPECT_EQ(server.Stop(), 0);
}

namespace {

// Starts a live match against the bot and answers its id.
std::string StartLiveMatch(httplib::Client& client) {
    // The reply holds the changed user and the id of the new session. A session's own id is not
    // the match's id: the "game" member of that session is what the /games paths take.
    auto data =
        Data(client.Post(V1 + "/games/request_match", Auth(), R"({"type":"live"})", "application/json"),
             "request_match");
    // Data has already reported the failure. The empty string tells the caller, which asserts on
    // it before building a path.
    if (!data.is_object()) return "";
    for (const auto& s : data.at("user").at("sessions").as_array())
        if (s.at("id") == data.at("sessionId")) return std::string(s.at("game").as_string());
    ADD_FAILURE() << "no session for the match";
    return "";
}

// Takes a record already out of its reply envelope, so "data" here is the record's own member. It
// returns a copy, because callers pass temporaries.
boost::json::object StatusOf(const boost::json::value& record) {
    return record.at("data").at("GameStatus").as_object();
}

}  // namespace

// The round's clock starts with "beginRoundTimer": the record counts the main
// timer, then the alert timer down and sends their sum as the round's total;
// a round the player leaves unanswered ends the match once both have run
// out, as the player's non-submission, while the bot made its move in time.
TEST(LocalServerGameTest, ARoundLeftUnansweredExpiresAtItsTimerAsTheNonSubmission) {
    LocalServerOptions options;
    // The main timer and the alert timer in milliseconds. The round lasts 600 + 300 = 900 ms from
    // the beginRoundTimer event.
    options.extraArgs = {"--round-timer", "600,300"};
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    const std::string id = StartLiveMatch(client);
    ASSERT_FALSE(id.empty());
    const std::string game = V1 + "/games/" + id;
    auto before = StatusOf(Data(client.Get(game, Auth()), "before the timer"));
    // Before the event the main timer reads -1, while the total of 900 is already known.
    EXPECT_EQ(before.at("MainTimer").as_int64(), -1);
    EXPECT_EQ(before.at("PossibleTimer").as_int64(), 900);
    Data(client.Post(game + "/event", Auth(), R"({"event":{"type":"finishedLoading"}})", "application/json"),
         "loaded");
    Data(client.Post(game + "/event", Auth(), R"({"event":{"type":"beginRoundTimer","data":{"round":1}}})",
                     "application/json"),
         "timer started");
    auto running = StatusOf(Data(client.Get(game, Auth()), "running"));
    EXPECT_GT(running.at("MainTimer").as_int64(), 0);
    EXPECT_LE(running.at("MainTimer").as_int64(), 600);
    // The alert timer stands at its full 300 until the main timer has reached zero.
    EXPECT_EQ(running.at("AlertTimer").as_int64(), 300);
    EXPECT_FALSE(running.at("IsGameOver").as_bool());
    // After 700 ms the main timer is spent and about 200 ms of the alert timer are left. The read
    // has to arrive within them, so a longer sleep or shorter timers would make this step fail.
    usleep(700 * 1000);
    auto alerting = StatusOf(Data(client.Get(game, Auth()), "in the alert phase"));
    EXPECT_EQ(alerting.at("MainTimer").as_int64(), 0);
    EXPECT_LT(alerting.at("AlertTimer").as_int64(), 300);
    EXPECT_FALSE(alerting.at("IsGameOver").as_bool()) << "the alert phase still takes the answer";
    // Brings the total to at least 1000 ms, past the 900 ms of both timers.
    usleep(300 * 1000);
    auto over = Data(client.Get(game, Auth()), "expired");
    auto status = StatusOf(over);
    EXPECT_TRUE(status.at("IsGameOver").as_bool());
    EXPECT_EQ(std::string(status.at("WinStatus").as_string()), "PlayerDidNotSubmit");
    EXPECT_FALSE(status.at("IsWinner").as_bool());
    EXPECT_FALSE(status.at("IsTie").as_bool());
    // A reference into over, which therefore has to stay alive for the checks below.
    const auto& player = over.at("data").at("Player").as_object();
    EXPECT_FALSE(player.at("RequiresAction").as_bool());
    EXPECT_FALSE(player.at("PreviousRoundData").as_object().contains("Interaction"))
        << "the player sent nothing";
    EXPECT_TRUE(over.at("data").at("Opponent").at("PreviousRoundData").as_object().contains("Interaction"))
        << "the bot moved in time";
    // The round number and the value are well formed, so code 67 is about the time and not about
    // the body.
    ExpectError(
        client.Post(game + "/answer", Auth(), R"({"answer":{"round":1,"data":1}})", "application/json"), 400,
        67, "an answer after the round expired");
}

TEST(LocalServerGameTest, MalformedRecordsLackTheirDataOrThePlayer) {
    for (const char* kind : {"no-data", "null-player"}) {
        SCOPED_TRACE(kind);
        LocalServerOptions options;
        options.extraArgs = {"--malformed-record", kind};
        LocalServerProcess server(options);
        auto client = ClientFor(server);
        const std::string id = StartLiveMatch(client);
        ASSERT_FALSE(id.empty());
        auto record = Data(client.Get(V1 + "/games/" + id, Auth()), "record");
        ASSERT_TRUE(record.is_object());
        // The id is kept in both malformed forms, so a client can still tell which match the
        // record belongs to.
        EXPECT_EQ(std::string(record.at("id").as_string()), id);
        if (std::string(kind) == "no-data") {
            // The reply envelope is intact, or Data would have failed; what is absent is the
            // record's own "data" member. In the other form the member is there and only its
            // "Player" is null.
            EXPECT_FALSE(record.as_object().contains("data"));
        } else {
            EXPECT_TRUE(record.at("data").at("Player").is_null());
        }
    }
}

TEST(LocalServerFaultTest, DelayWithACountHoldsThatManyAnswers) {
    LocalServerOptions options;
    options.delay = {"/config/appData=5000,1"};
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    client.set_read_timeout(0, 300 * 1000);
    EXPECT_FALSE(client.Get(V1 + "/config/appData")) << "the first answer is held";
    // The count of 1 was used by the first request even though its client gave up. A new client is
    // taken for its longer read limit.
    auto again = ClientFor(server);
    Data(again.Get(V1 + "/config/appData"), "the second answer");
}

// A round the bot is told to skip ends the match at its timer as the bot's
// non-submission (the player wins), or as nobody's when the player left it
// unanswered too.
TEST(LocalServerGameTest, ARoundTheBotSkipsEndsAsItsNonSubmission) {
    struct Case {
        bool playerAnswers;
        const char* status;
        bool isWinner;
    };
    // When the player answers, the bot alone is missing and the player wins. When neither answers,
    // nobody wins, and it is not counted as a tie either.
    for (const Case c :
         {Case{true, "OpponentDidNotSubmit", true}, Case{false, "NoPlayerSubmission", false}}) {
        SCOPED_TRACE(c.status);
        LocalServerOptions options;
        // The round lasts 300 + 100 = 400 ms. The bot skips rounds 1 and 3, and since the match
        // ends in round 1 only the first of them matters.
        options.extraArgs = {"--round-timer", "300,100", "--bot-skips", "1,3"};
        LocalServerProcess server(options);
        auto client = ClientFor(server);
        const std::string id = StartLiveMatch(client);
        ASSERT_FALSE(id.empty());
        const std::string game = V1 + "/games/" + id;
        Data(client.Post(game + "/event", Auth(),
                         R"({"event":{"type":"beginRoundTimer","data":{"round":1}}})", "application/json"),
             "timer started");
        if (c.playerAnswers)
            Data(client.Post(game + "/answer", Auth(), R"({"answer":{"round":1,"data":2}})",
                             "application/json"),
                 "answered");
        // Has to be read within the 400 ms, while the round is still open and the bot's move is
        // still expected.
        auto waiting = Data(client.Get(game, Auth()), "the bot's turn");
        EXPECT_TRUE(waiting.at("data").at("Opponent").at("RequiresAction").as_bool())
            << "the bot skips round 1";
        // Longer than the 400 ms of both timers, so the next read finds the match over.
        usleep(500 * 1000);
        auto over = Data(client.Get(game, Auth()), "expired");
        auto status = StatusOf(over);
        EXPECT_TRUE(status.at("IsGameOver").as_bool());
        EXPECT_EQ(std::string(status.at("WinStatus").as_string()), c.status);
        EXPECT_EQ(status.at("IsWinner").as_bool(), c.isWinner);
        EXPECT_FALSE(status.at("IsTie").as_bool());
        EXPECT_FALSE(
            over.at("data").at("Opponent").at("PreviousRoundData").as_object().contains("Interaction"));
    }
}

// A mining match of two rounds over HTTP: the record names the game, the
// roles and the lanes, and once the match is over its round part is the
// last round (the drop of round 2), as its sides' are.
TEST(LocalServerGameTest, AMiningMatchEndsWithItsLastRoundAsThePreviousOne) {
    LocalServerOptions options;
    // The options fix what could vary: two rounds, the player attacking first, and the bot
    // choosing lane 4. The lanes and the winner checked at the end follow from them.
    options.extraArgs = {"--game-option", "rounds=2",  "--game-option", "firstAttacker=player",
                         "--game-option", "botLane=4", "--game-option", "bat=never"};
    LocalServerProcess server(options);
    auto client = ClientFor(server);
    auto reply = Data(client.Post(V1 + "/games/request_match", Auth(),
                                  R"({"type":"live","gameType":"OmbritGame"})", "application/json"),
                      "request_match");
    ASSERT_TRUE(reply.is_object());
    std::string id;
    // The same lookup as in StartLiveMatch, written out because that helper asks for a match
    // without a gameType.
    for (const auto& s : reply.at("user").at("sessions").as_array())
        if (s.at("id") == reply.at("sessionId")) id = std::string(s.at("game").as_string());
    ASSERT_FALSE(id.empty());
    const std::string game = V1 + "/games/" + id;
    auto first = Data(client.Get(game, Auth()), "round 1");
    EXPECT_EQ(std::string(first.at("type").as_string()), "OmbritGame");
    EXPECT_TRUE(
        first.at("data").at("Player").at("CurrentRoundData").at("PlayerState").at("IsAttacker").as_bool());
    EXPECT_FALSE(
        first.at("data").at("Opponent").at("CurrentRoundData").at("PlayerState").at("IsAttacker").as_bool());
    EXPECT_EQ(first.at("data").at("CurrentRoundData").at("GameState").at("Lanes").as_array().size(), 4u);
    // The board has four lanes, so 5 is out of range. The refusal does not use up the round: the
    // loop below still answers round 1.
    ExpectError(
        client.Post(game + "/answer", Auth(), R"({"answer":{"round":1,"data":5}})", "application/json"), 400,
        111, "a lane the board does not have");
    // The lane sent equals the round number, so the player picks lane 1 in round 1 and lane 2 in
    // round 2. The second answer is {"answer":{"round":2,"data":2}}.
    for (int round = 1; round <= 2; ++round) {
        const std::string answer =
            R"({"answer":{"round":)" + std::to_string(round) + R"(,"data":)" + std::to_string(round) + "}}";
        Data(client.Post(game + "/answer", Auth(), answer, "application/json"), "an answer");
        Data(client.Get(game, Auth()), "the bot's read");
    }
    auto over = Data(client.Get(game, Auth()), "over");
    EXPECT_TRUE(StatusOf(over).at("IsGameOver").as_bool());
    const auto& last = over.at("data").at("PreviousRoundData").as_object();
    EXPECT_EQ(last.at("RoundNumber").as_int64(), 2);
    // Round 2: the bot mines lane 4, the player nets lane 2.
    EXPECT_EQ(last.at("GameState").at("DroppedLane").as_int64(), 4);
    // The player's lane 2 misses the bot's lane 4, so the bot wins the round with the lane that
    // drops.
    EXPECT_EQ(last.at("GameState").at("WinningLane").as_int64(), 4);
    EXPECT_FALSE(last.at("RoundResult").at("PlayerIsWinner").as_bool());
    // The 2 is the lane sent in round 2. A record still showing round 1 would have 1 here.
    EXPECT_EQ(over.at("data").at("Player").at("PreviousRoundData").at("Interaction").at("Value").as_int64(),
              2);
}
