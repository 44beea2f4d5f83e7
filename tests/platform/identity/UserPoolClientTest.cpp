// The user-pool protocol client against a scripted server on 127.0.0.1: what
// it sends, and how it sorts the answers into refusals and outages.

#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <set>
#include <thread>

#include "engine/core/TestHost.h"
#include "platform/identity/SecureRandom.h"
#include "platform/identity/UserPoolClient.h"
#include "platform/identity/UserPoolException.h"

namespace {

using Platform::Identity::UserPoolClient;
using Platform::Identity::UserPoolException;

class ScriptedPool {
public:
    ScriptedPool() {
        // One request a connection, so that stopping does not wait out a kept-alive one.
        server.set_keep_alive_max_count(1);
        server.Post("/pool/", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            target = req.get_header_value("X-Amz-Target");
            contentType = req.get_header_value("Content-Type");
            body = req.body;
            res.status = status;
            res.set_content(reply, "application/x-amz-json-1.1");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~ScriptedPool() {
        server.stop();
        thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/pool/"; }

    std::mutex mutex;
    int status = 200;
    std::string reply = "{}";
    std::string target, contentType, body;

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
};

TEST(UserPoolClientTest, SendsTheOperationAsJsonAndReadsTheChallenge) {
    Engine::TestHost host;
    ScriptedPool pool;
    pool.reply =
        R"({"ChallengeName":"CUSTOM_CHALLENGE","Session":"s-1","ChallengeParameters":{"USERNAME":"u"}})";
    UserPoolClient client(pool.Url(), 5);
    UserPoolClient::Parameters params{{"USERNAME", "u"}};
    auto r = host.Run(client.InitiateAuth("CUSTOM_AUTH", "app", params, {}));
    EXPECT_EQ(r.ChallengeName, "CUSTOM_CHALLENGE");
    EXPECT_EQ(r.Session, "s-1");
    EXPECT_EQ(r.ChallengeParameters.at("USERNAME"), "u");
    EXPECT_FALSE(r.Result);
    EXPECT_EQ(pool.target, "AWSCognitoIdentityProviderService.InitiateAuth");
    EXPECT_EQ(pool.contentType, "application/x-amz-json-1.1");
    auto sent = boost::json::parse(pool.body).as_object();
    EXPECT_EQ(sent.at("AuthFlow"), "CUSTOM_AUTH");
    EXPECT_EQ(sent.at("ClientId"), "app");
    EXPECT_EQ(sent.at("AuthParameters").at("USERNAME"), "u");
}

TEST(UserPoolClientTest, AnswersAreSortedIntoRefusalsAndOutages) {
    using Kind = UserPoolException::Kind;
    struct Case {
        int status;
        std::string reply;
        Kind kind;
        std::string type;
    };
    const Case cases[] = {
        {400, R"({"__type":"NotAuthorizedException","message":"no"})", Kind::Refused,
         "NotAuthorizedException"},
        {400, R"({"__type":"com.example#UserNotFoundException","message":"x"})", Kind::Refused,
         "UserNotFoundException"},
        {400, R"({"__type":"TooManyRequestsException","message":"slow down"})", Kind::Unavailable,
         "TooManyRequestsException"},
        {429, R"({"__type":"LimitExceededException","message":"x"})", Kind::Unavailable,
         "LimitExceededException"},
        {500, R"({"__type":"InternalErrorException","message":"x"})", Kind::Unavailable,
         "InternalErrorException"},
        {503, "<html>down</html>", Kind::Unavailable, ""},
        {404, "<html>no such page</html>", Kind::Unavailable, ""},
        {200, "not json", Kind::Unavailable, ""},
        // Control characters in the type and the message are dropped: a NUL would cut the message short.
        {400, R"({"__type":"UsernameExistsException\u0000\u0007\u001b[31m\t","message":"taken\u0000\r\n\u007f"})",
         Kind::Refused, "UsernameExistsException[31m"},
    };
    for (const auto& c : cases) {
        Engine::TestHost host;
        ScriptedPool pool;
        pool.status = c.status;
        pool.reply = c.reply;
        UserPoolClient client(pool.Url(), 5);
        try {
            host.Run(client.RevokeToken("app", "t"));
            ADD_FAILURE() << c.status << " " << c.reply << ": nothing thrown";
        } catch (const UserPoolException& e) {
            EXPECT_EQ(e.GetKind(), c.kind) << c.status << " " << c.reply;
            EXPECT_EQ(e.Type(), c.type) << c.reply;
            EXPECT_EQ(e.StatusCode(), c.status);
            const std::string message = e.what();
            if (c.reply.find("taken") != std::string::npos)
                EXPECT_EQ(message, "RevokeToken UsernameExistsException[31m: taken");
        }
    }
}

TEST(UserPoolClientTest, NoAnswerIsAnOutage) {
    Engine::TestHost host;
    UserPoolClient client("http://127.0.0.1:9/pool/", 5);
    try {
        host.Run(client.RevokeToken("app", "t"));
        ADD_FAILURE() << "nothing thrown";
    } catch (const UserPoolException& e) {
        EXPECT_FALSE(e.IsRefusal());
        EXPECT_EQ(e.StatusCode(), 0);
    }
}

TEST(UserPoolClientTest, TheRegionIsThePoolIdUpToItsFirstUnderscore) {
    EXPECT_EQ(UserPoolClient::RegionOf("eu-west-1_Abc_d"), "eu-west-1");
    EXPECT_EQ(UserPoolClient::RegionOf("nounderscore"), "nounderscore");
    EXPECT_EQ(UserPoolClient::EndpointFor("", "us-east-2_X"), "https://cognito-idp.us-east-2.amazonaws.com/");
    EXPECT_EQ(UserPoolClient::EndpointFor("http://h/idp/{region}/", "local_pool"), "http://h/idp/local/");
}

TEST(SecureRandomTest, DrawsStayInTheirRange) {
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 500; ++i) {
        auto v = Platform::Identity::SecureRandom::Below(7);
        ASSERT_LT(v, 7u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    const auto hex = Platform::Identity::SecureRandom::Hex(16);
    EXPECT_EQ(hex.size(), 32u);
    EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(hex, Platform::Identity::SecureRandom::Hex(16));
}

}  // namespace
