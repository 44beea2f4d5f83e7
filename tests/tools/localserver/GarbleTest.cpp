// The hostile reply bodies of --garble: what each mode does to a reply, the
// rules' parsing, and the server applying them by path and count (and the
// developer route adding them while it serves).

#include <gtest/gtest.h>
#include <httplib.h>

#include <boost/json.hpp>
#include <functional>
#include <limits>
#include <string>

#include "tests/support/LocalServerProcess.h"
#include "tools/localserver/Garble.h"

using Quorvel::LocalServer::Garbler;
using Quorvel::TestSupport::LocalServerOptions;
using Quorvel::TestSupport::LocalServerProcess;
namespace json = boost::json;

namespace {

// Holds each JSON kind once or more and repeats "name" at three depths (data, items[0] and
// profile), so one rule can be checked on every kind of value and at every depth.
const std::string REPLY =
    R"({"data":{"name":"Kes","account":250,"ratio":0.5,"isAllowed":true,"note":null,)"
    R"("items":[{"name":"a","qty":2}],"profile":{"name":"deep"}}})";

// The error_code overload turns a broken body into a test failure instead of an exception. The
// message is cut to 200 characters because the "long" mode makes bodies of more than 10 MB.
json::value Parsed(const std::string& text) {
    json::error_code ec;
    json::value v = json::parse(text, ec);
    EXPECT_FALSE(ec) << "not JSON: " << text.substr(0, 200);
    return v;
}

// Returns a reference into v, so v must outlive it. The checks call it on their own parameter,
// which lives until the check returns.
const json::object& Data(const json::value& v) {
    return v.at("data").as_object();
}

TEST(GarbleTest, EachModeChangesTheValuesItReaches) {
    struct Case {
        std::string mode, field;
        std::function<void(const json::value&)> check;
    };
    // An empty field lets the mode reach the whole reply, while a named one limits it to values
    // under that key. "missing" without a field empties the data object but keeps the "data" key,
    // or Data would throw.
    const std::vector<Case> cases = {
        {"wrongtype", "",
         [](const json::value& v) {
             const auto& d = Data(v);
             EXPECT_TRUE(d.at("name").is_number());
             EXPECT_TRUE(d.at("account").is_string());
             EXPECT_TRUE(d.at("isAllowed").is_string());
             EXPECT_TRUE(d.at("note").is_array());
             EXPECT_TRUE(d.at("items").at(0).at("qty").is_string());
         }},
        {"wrongtype", "profile",
         [](const json::value& v) {
             // An object under the named key is replaced as a whole, and the "name" beside it
             // stays the string it was.
             EXPECT_TRUE(Data(v).at("profile").is_string());
             EXPECT_TRUE(Data(v).at("name").is_string());
         }},
        {"missing", "",
         [](const json::value& v) { EXPECT_TRUE(Data(v).empty()); }},
        {"missing", "name",
         [](const json::value& v) {
             EXPECT_FALSE(Data(v).contains("name"));
             EXPECT_FALSE(Data(v).at("items").at(0).as_object().contains("name"));
             EXPECT_FALSE(Data(v).at("profile").as_object().contains("name"));
             EXPECT_EQ(Data(v).at("account"), 250);
         }},
        {"negative", "",
         [](const json::value& v) {
             // The numbers keep their kind as well as turning negative: as_int64 and as_double
             // throw when the value holds another kind.
             EXPECT_LT(Data(v).at("account").as_int64(), 0);
             EXPECT_LT(Data(v).at("ratio").as_double(), 0);
             EXPECT_LT(Data(v).at("items").at(0).at("qty").as_int64(), 0);
         }},
        {"missing", "account|qty",
         [](const json::value& v) {
             // A '|' separates several field names in one rule, so both account and qty go while
             // ratio stays.
             EXPECT_FALSE(Data(v).contains("account"));
             EXPECT_FALSE(Data(v).at("items").at(0).as_object().contains("qty"));
             EXPECT_TRUE(Data(v).contains("ratio"));
         }},
        {"huge", "qty",
         [](const json::value& v) {
             EXPECT_EQ(Data(v).at("items").at(0).at("qty"), std::numeric_limits<std::int64_t>::max());
             EXPECT_EQ(Data(v).at("account"), 250);
         }},
        {"long", "name",
         [](const json::value& v) {
             // The text is grown to exactly 10485760 characters. That is no multiple of the three
             // in "Kes", so the size is a fixed limit and not a number of whole copies.
             EXPECT_EQ(Data(v).at("name").as_string().size(), 10u * 1024 * 1024);
             EXPECT_EQ(std::string(Data(v).at("name").as_string()).substr(0, 6), "KesKes");
         }},
        {"markup", "",
         [](const json::value& v) {
             const std::string name(Data(v).at("name").as_string());
             // The markup is added around or between the old text, so the checks search for each
             // piece anywhere in the value.
             EXPECT_NE(name.find("<color=red>"), std::string::npos) << name;
             EXPECT_NE(name.find("Kes"), std::string::npos) << name;
             EXPECT_NE(name.find("< tag"), std::string::npos) << name;
         }},
        {"control", "name",
         [](const json::value& v) {
             const std::string name(Data(v).at("name").as_string());
             // JSON allows no raw control characters inside a string, so the body must carry them
             // escaped for Parsed to have read it at all.
             EXPECT_NE(name.find('\0'), std::string::npos);
             EXPECT_NE(name.find('\x1b'), std::string::npos);
             EXPECT_NE(std::string(Data(v).at("profile").at("name").as_string()).find('\x1b'), std::string::npos)
                 << "a value of the field nested deeper is reached too";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + ":" + c.field);
        c.check(Parsed(Garbler::Garbled(REPLY, c.mode, c.field)));
    }
}

TEST(GarbleTest, CutAndNotJsonAreNoLongerJson) {
    for (const char* mode : {"cut", "notjson"}) {
        SCOPED_TRACE(mode);
        const std::string body = Garbler::Garbled(REPLY, mode, "");
        json::error_code ec;
        json::parse(body, ec);
        EXPECT_TRUE(ec) << body;
        // An empty body would fail to parse too, so the modes must also be shown to send
        // something.
        EXPECT_FALSE(body.empty());
    }
    // rfind with position 0 can match only at the start, so a result of 0 means the cut body is a
    // prefix of REPLY.
    EXPECT_EQ(REPLY.rfind(Garbler::Garbled(REPLY, "cut", ""), 0), 0u) << "a cut reply is the reply's start";
    // This body is not JSON. A rule with a field leaves it byte for byte as it was, and the same
    // mode without a field still changes it.
    const std::string picture = "\x89PNG\r\n\x1a\n";
    EXPECT_EQ(Garbler::Garbled(picture, "markup", "name"), picture) << "a picture holds no field";
    EXPECT_NE(Garbler::Garbled(picture, "markup", ""), picture);
}

TEST(GarbleTest, RulesAreReadOrRefused) {
    std::string error;
    // The form is path=mode, then an optional :field and an optional ,count.
    auto rule = Garbler::ParseRule("/v1/users=markup:username,3", error);
    ASSERT_TRUE(rule) << error;
    EXPECT_EQ(rule->path, "/v1/users");
    EXPECT_EQ(rule->mode, "markup");
    EXPECT_EQ(rule->field, "username");
    EXPECT_EQ(rule->count, 3);
    rule = Garbler::ParseRule("*=cut", error);
    ASSERT_TRUE(rule) << error;
    // A rule without a count leaves it unset, which differs from a count of zero: that one is
    // refused below.
    EXPECT_FALSE(rule->count);
    // In order: no mode, a path without its leading slash, an unknown mode, a count of zero, a
    // count that is no number, and a colon with no field after it.
    for (const char* bad : {"/users", "users=cut", "/users=shout", "/users=cut,0", "/users=cut,x", "/users=markup:"}) {
        // Cleared for each rule, since a message left from the rule before would satisfy the check
        // that this one gave a reason.
        error.clear();
        EXPECT_FALSE(Garbler::ParseRule(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(GarbleTest, TheServerGarblesAPathsNextRepliesThenAnswersAsBefore) {
    LocalServerOptions o;
    o.extraArgs = {"--garble", "/v1/users=wrongtype:username,2", "--stack", "LOCAL"};
    LocalServerProcess server(o);
    httplib::Client client(server.Host());
    client.set_read_timeout(10);
    const httplib::Headers auth = {{"Authorization", "Bearer " + LocalServerProcess::SeedToken()}};
    // Each call sends one request and so uses up one reply of the rule's count. The calls below
    // therefore depend on their order and number.
    auto username = [&] {
        auto r = client.Get("/v1/users?projection=standard", auth);
        EXPECT_TRUE(r);
        EXPECT_EQ(r->status, 200);
        return Parsed(r->body).at("data").at("username");
    };
    EXPECT_TRUE(username().is_number());
    EXPECT_TRUE(username().is_number());
    EXPECT_TRUE(username().is_string()) << "the count is used up";
    // The added rule leaves out the /v1 prefix that the command line rule had, and still applies
    // to the same path.
    auto add = client.Post("/v1/local/garble", auth, R"({"rule": "/users=notjson,1"})", "application/json");
    ASSERT_TRUE(add);
    EXPECT_EQ(add->status, 200) << add->body;
    // This must be the first read of the path after the rule was added, because its count of 1
    // covers a single reply. The status stays 200, so only the body and its type give the damage
    // away.
    auto r = client.Get("/v1/users?projection=standard", auth);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("Content-Type"), "text/html");
    EXPECT_TRUE(username().is_string());
}

}  // namespace
