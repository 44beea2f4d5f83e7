// A request that moves money goes to the server at most once: against a
// server that reads it and closes without answering (on a fresh and on a
// reused connection), in the retry rule for every kind of outcome, and in
// how far the transport says a failed attempt got. Requests to our own
// server follow no redirect.

#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "PipelineFixture.h"
#include "src/Shared/Networking/Requests/AcceptMatchRequest.h"
#include "src/Shared/Networking/Requests/AwardTokensRequest.h"
#include "src/Shared/Networking/Requests/CashOutFinishRequest.h"
#include "src/Shared/Networking/Requests/ClaimSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/ClaimUserProgressTrackerReward.h"
#include "src/Shared/Networking/Requests/ClaimWeek1PrizeRequest.h"
#include "src/Shared/Networking/Requests/FinishAdRequest.h"
#include "src/Shared/Networking/Requests/JoinSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/ReJoinSpecialEventRequest.h"
#include "src/Shared/Networking/Requests/RequestEnvironment.h"
#include "src/Shared/Networking/Requests/RequestMatchRequest.h"
#include "src/Shared/Networking/Requests/SessionStartRequest.h"
#include "src/Shared/Networking/Requests/TestAwardPrizeRequest.h"
#include "src/Shared/Networking/Requests/UpdateUserRequest.h"
#include "src/Shared/Networking/Requests/UseItemRequest.h"
#include "support/RawHttpServer.h"

namespace PipelineTests {
namespace {

using namespace Quorvel::Common::Networking::Requests;
using TestSupport::RawHttpServer;

// A factory and not a request, because a request counts its attempts and can be cancelled; each
// trial needs a fresh one.
struct MoneyKind {
    const char* name;
    std::function<std::shared_ptr<IApiRequest<>>()> make;
};

// Every kind of request that moves money or prizes.
std::vector<MoneyKind> MoneyKinds() {
    // The arguments are filled once and copied into the factories by value, since the returned
    // list outlives these locals.
    NWAwardTokensArgs award;
    award.PowerUp = "double";
    NWItemArgs item;
    item.ItemType = "spin";
    NWMatchRequest match;
    match.PlaySessionType = UserPlaySessionType::live;
    match.Level = 3;
    match.Username = "bob";
    match.GameType = "MagnetGame";
    using S = std::optional<std::string>;
    // A kind listed here goes through both the test against failing servers and the retry table,
    // and must report NotAfterPossibleDelivery.
    return {
        {"AwardTokensRequest", [=] { return std::make_shared<AwardTokensRequest>(award); }},
        {"UseItemRequest", [=] { return std::make_shared<UseItemRequest>(item); }},
        {"CashOutFinishRequest",
         [] { return std::make_shared<CashOutFinishRequest>(10, 50, 450, S("(555) 123-4567")); }},
        {"ClaimWeek1PrizeRequest",
         [] { return std::make_shared<ClaimWeek1PrizeRequest>(NWClaimWeek1PrizeArgs{}); }},
        {"ClaimUserProgressTrackerReward",
         [] { return std::make_shared<ClaimUserProgressTrackerReward>(77); }},
        {"JoinSpecialEventRequest",
         [] { return std::make_shared<JoinSpecialEventRequest>(S("e1"), S("CODE"), true); }},
        {"ReJoinSpecialEventRequest", [] { return std::make_shared<ReJoinSpecialEventRequest>(S("e1")); }},
        {"ClaimSpecialEventRequest",
         [] { return std::make_shared<ClaimSpecialEventRequest>(S("e1"), S("me")); }},
        {"TestAwardPrizeRequest",
         [] { return std::make_shared<TestAwardPrizeRequest>(NWPrize(500, std::string("cash"))); }},
        {"RequestMatchRequest", [=] { return std::make_shared<RequestMatchRequest>(match); }},
        {"AcceptMatchRequest", [] { return std::make_shared<AcceptMatchRequest>(S("session-42")); }},
        {"FinishAdRequest", [] { return std::make_shared<FinishAdRequest>(); }},
    };
}

// Requests that may repeat after possible delivery, for the contrast.
std::vector<MoneyKind> RepeatableKinds() {
    return {
        {"ProbeRequest (GET)", [] { return std::make_shared<ProbeRequest>(); }},
        {"SessionStartRequest", [] { return std::make_shared<SessionStartRequest>(NWUserProjection::all); }},
    };
}

// Runs an untyped request through the pipeline to its end.
Outcome RunUntyped(Engine::TestHost& host, std::shared_ptr<QuorvelApi> client,
                   std::shared_ptr<IApiRequest<>> request) {
    Outcome outcome;
    // A minimal call that lets requests with different reply types share one path. It never
    // completes early, has no mock data and ignores the reply's body, so what remains under test
    // is the sending, the retrying and the handling of the status.
    struct Untyped : IPipelineCall {
        std::shared_ptr<IApiRequest<>> r;
        IApiRequest<>& Request() override { return *r; }
        Engine::Task<bool> TryCompleteEarly() override { co_return false; }
        Engine::Task<void> CompleteWithReply(const Engine::WebResponse&) override { co_return; }
        bool HasMockData(ClientOnlyApi&) override { return false; }
        Engine::Task<void> ExecuteOnMockServer(ClientOnlyApi&) override { co_return; }
    };
    auto call = std::make_shared<Untyped>();
    call->r = std::move(request);
    // The call and the client are parameters, so the coroutine's frame keeps them alive. The
    // outcome is a reference to the local above, which is valid because the function waits for the
    // task before it returns.
    auto body = [](std::shared_ptr<QuorvelApi> c, std::shared_ptr<Untyped> call,
                   Outcome& out) -> Engine::Task<void> {
        try {
            co_await c->ExecuteCall(call, {"Run", "MoneySafetyTest.cpp", 1});
            out.completed = true;
        } catch (...) {
            out.error = std::current_exception();
        }
    };
    auto done = Engine::Start(body(std::move(client), call, outcome));
    // An expectation and not an assertion: the fatal kind returns without a value, which a
    // function with a result cannot do.
    EXPECT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 120)) << "the call did not end";
    return outcome;
}

// The override is static state shared by the whole process, so the destructor resets it to
// nullopt; otherwise it would carry over into later tests.
class MoneySafetyTest : public PipelineTest {
protected:
    MoneySafetyTest() { RequestEnvironment::SetDeveloperEndpointsAllowedOverride(true); }
    ~MoneySafetyTest() override { RequestEnvironment::SetDeveloperEndpointsAllowedOverride(std::nullopt); }
};

// Answers GETs on a kept-alive connection; reads a POST and then answers it
// with `postStatus`, or closes without a word when that is 0: the server has
// the request either way and may have applied it.
RawHttpServer::Behaviour AnswerGetsThenFailPosts(int postStatus) {
    return [postStatus](int fd, RawHttpServer& s) {
        // The loop keeps one connection open over several GETs and ends when no further request
        // can be read. A POST leaves it at once, so nothing more is served on that connection.
        while (auto request = s.ReadRequest(fd)) {
            if (request->method == "POST") {
                if (postStatus != 0)
                    RawHttpServer::Write(fd, RawHttpServer::Answer(postStatus, R"({"success":false})"));
                return;
            }
            RawHttpServer::Write(fd, RawHttpServer::Answer(200, R"({"success":true,"data":{}})"));
        }
    };
}

// Each combination of failure, warm-up and request kind gets a server of its own, 4 x 2 x 12 = 96
// runs, so the counts of one run cannot leak into another.
TEST_F(MoneySafetyTest, AServerThatReadsAndThenFailsSeesEachMoneyRequestOnce) {
    struct Failure {
        const char* name;
        int status;  // 0: the connection is closed after the request was read
    } failures[] = {{"reset", 0}, {"502", 502}, {"503", 503}, {"522", 522}};
    for (const auto& failure : failures) {
        // The reused connection matters because libcurl may itself resend a request when such a
        // connection closes before any reply. Attempts would still read 1 then, and only the
        // server's count would show 2.
        for (bool warmUp : {false, true}) {
            for (const auto& kind : MoneyKinds()) {
                RawHttpServer raw(AnswerGetsThenFailPosts(failure.status));
                auto client = MakeApi(raw.Url(""));
                // A GET first leaves a kept-alive connection for the POST to reuse.
                if (warmUp) {
                    auto warm = Run(client, std::make_shared<ProbeRequest>());
                    ASSERT_TRUE(warm.completed) << kind.name << ": " << warm.Network().Message();
                }
                auto request = kind.make();
                auto outcome = RunUntyped(host, client, request);
                // Only POSTs are counted, because the warm-up GET is recorded by the same server.
                int posts = 0;
                for (const auto& r : raw.Requests()) posts += r.method == "POST";
                const std::string where =
                    std::string(kind.name) + ", " + failure.name + (warmUp ? " after a warm-up" : "");
                EXPECT_EQ(posts, 1) << where;
                ASSERT_TRUE(outcome.error) << where;
                // A connection closed without a reply has no status, so the "reset" rows expect 0
                // here; the others expect the status the server sent.
                EXPECT_EQ(outcome.Network().StatusCode(), failure.status) << where;
                EXPECT_FALSE(outcome.Network().IsFatal()) << where;
                EXPECT_EQ(request->Attempts(), 1) << where;
            }
        }
    }
}

// The server reads one request and closes, as in the "reset" rows above. The contrast shows that
// the single send there comes from the kind of request and not from a pipeline that never retries.
TEST_F(MoneySafetyTest, ARepeatableRequestIsSentAgainAfterTheSameSilence) {
    RawHttpServer raw([](int fd, RawHttpServer& s) { s.ReadRequest(fd); });
    auto client = MakeApi(raw.Url(""));
    auto request = std::make_shared<SessionStartRequest>(NWUserProjection::all);
    auto outcome = RunUntyped(host, client, request);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(raw.Requests().size(), 2u);  // its two attempts
}

// The retry rule: (kind of request, outcome of an attempt) -> tried again.
TEST_F(MoneySafetyTest, RetryTableOfRequestKindsAndOutcomes) {
    struct Case {
        const char* name;
        int status;
        Delivery delivery;
        // True only for the NotSent row: once a request may have arrived, no status makes it right
        // to send it again, not even a 503.
        bool moneyRetries;
        // Here delivery does not matter. No answer, an unreadable 2xx, 408 and the 5xx rows allow
        // another attempt, while 400, 401, 404 and 429 do not.
        bool repeatableRetries;
    } outcomes[] = {
        {"connection failed before sending", 0, Delivery::NotSent, true, true},
        {"no answer after sending", 0, Delivery::MayHaveArrived, false, true},
        {"no answer, delivery not told", 0, Delivery::Unknown, false, true},
        {"2xx that did not read", 200, Delivery::MayHaveArrived, false, true},
        {"400", 400, Delivery::MayHaveArrived, false, false},
        {"401", 401, Delivery::MayHaveArrived, false, false},
        {"404", 404, Delivery::MayHaveArrived, false, false},
        {"408", 408, Delivery::MayHaveArrived, false, true},
        {"429", 429, Delivery::MayHaveArrived, false, false},
        {"500", 500, Delivery::MayHaveArrived, false, true},
        {"502 bad gateway", 502, Delivery::MayHaveArrived, false, true},
        {"503 unavailable", 503, Delivery::MayHaveArrived, false, true},
        {"504 upstream time-out", 504, Delivery::MayHaveArrived, false, true},
        {"522 origin unreachable", 522, Delivery::MayHaveArrived, false, true},
        {"524 upstream time-out", 524, Delivery::MayHaveArrived, false, true},
    };
    auto check = [&](const MoneyKind& kind, bool money) {
        for (const auto& o : outcomes) {
            auto request = kind.make();
            // The rule is asked as it would be after a real first attempt, so that attempt has to
            // be counted before ShouldRetry is called.
            request->RequestStarted();  // the first attempt
            NWError error("x", "u", o.status, ErrCode::None, "");
            EXPECT_EQ(request->ShouldRetry(error, o.delivery), money ? o.moneyRetries : o.repeatableRetries)
                << kind.name << ", " << o.name;
            // Cancelling overrides every row, including NotSent, where both kinds would otherwise
            // try again. It comes last because the same request is used for the first check.
            request->CancelRequest();
            EXPECT_FALSE(request->ShouldRetry(error, o.delivery)) << kind.name << " cancelled, " << o.name;
        }
    };
    for (const auto& kind : MoneyKinds()) {
        // The declared safety is checked apart from the table, so a kind put in the wrong class is
        // told from an error in the rule itself.
        EXPECT_EQ(kind.make()->GetRetrySafety(), RetrySafety::NotAfterPossibleDelivery) << kind.name;
        check(kind, true);
    }
    for (const auto& kind : RepeatableKinds()) {
        EXPECT_EQ(kind.make()->GetRetrySafety(), RetrySafety::Repeatable) << kind.name;
        check(kind, false);
    }
}

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
    // Binding to port 0 makes the kernel choose a free port, and getsockname has to fetch it
    // before the close. As listen is never called, a connection to it is refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// How far a failed attempt got, from real transfers where a peer can play the
// outcome and from the transport's replies where none can (a name that does
// not resolve).
TEST_F(MoneySafetyTest, DeliveryOfEachTransportOutcome) {
    // Returning after the read closes the connection with no byte sent back, which the transport
    // reports as "got nothing".
    RawHttpServer closes([](int fd, RawHttpServer& s) { s.ReadRequest(fd); });
    // Holding the connection open after the read makes the total time limit expire with the
    // request already delivered.
    RawHttpServer stalls([](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd)) s.Hold();
    });
    // The header promises 100 bytes and only 10 follow before the connection closes, which gives a
    // partial file.
    RawHttpServer partial([](int fd, RawHttpServer& s) {
        if (s.ReadRequest(fd))
            RawHttpServer::Write(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789");
    });
    // Nothing is accepted and the queue of waiting connections is filled, so a further connect
    // hangs until its own time limit. It ends in the same transport code as the stalled reply, and
    // delivery has to be told apart by whether a connection was made.
    RawHttpServer deaf([](int, RawHttpServer&) {}, /*accept=*/false);
    deaf.FillBacklog();
    // The status is copied into the inner handler, which runs long after this lambda's parameter
    // is gone.
    auto answering = [](int status) {
        return std::make_unique<RawHttpServer>([status](int fd, RawHttpServer& s) {
            if (s.ReadRequest(fd)) RawHttpServer::Write(fd, RawHttpServer::Answer(status, "{}"));
        });
    };
    auto s200 = answering(200), s302 = answering(302), s404 = answering(404), s503 = answering(503);

    // The two time-out rows share one transport code but expect different deliveries, so the code
    // alone cannot decide. The rows with a complete reply have transport code 0 whatever their
    // status, and all count as possibly arrived.
    struct Row {
        const char* name;
        std::string url;
        Delivery expected;
        int transportCode;  // -1: not checked
    } rows[] = {
        {"connect refused", "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/", Delivery::NotSent,
         CURLE_COULDNT_CONNECT},
        {"time-out before sending (connect hangs)", deaf.Url("/"), Delivery::NotSent,
         CURLE_OPERATION_TIMEDOUT},
        {"time-out after sending", stalls.Url("/"), Delivery::MayHaveArrived, CURLE_OPERATION_TIMEDOUT},
        {"got nothing", closes.Url("/"), Delivery::MayHaveArrived, CURLE_GOT_NOTHING},
        {"partial reply", partial.Url("/"), Delivery::MayHaveArrived, CURLE_PARTIAL_FILE},
        {"2xx", s200->Url("/"), Delivery::MayHaveArrived, 0},
        {"3xx not followed", s302->Url("/"), Delivery::MayHaveArrived, 0},
        {"4xx", s404->Url("/"), Delivery::MayHaveArrived, 0},
        {"5xx", s503->Url("/"), Delivery::MayHaveArrived, 0},
    };
    for (const auto& row : rows) {
        auto www = Engine::WebRequest::Post(row.url, R"({"amount":1})", "application/json");
        // With no redirects allowed, the 302 is handed back as a finished reply and is not
        // followed to another address.
        www.SetMaxRedirects(0);
        // A new connection for each row keeps a connection left by an earlier transfer from
        // standing in for the one being tested.
        www.SetFreshConnection(true);
        // The current limits are fetched, changed in one field and set again, so the others keep
        // their values.
        auto limits = www.Limits();
        // Shorter than the total of 1 second set below, so a hanging connect ends by this limit,
        // while a stalled reply, already connected, ends by the total.
        limits.connectTimeoutSeconds = 0.5;
        www.SetLimits(limits);
        www.SetTimeoutSeconds(1);
        auto done = Engine::Start(www.SendAsync());
        ASSERT_TRUE(host.RunUntil([&] { return done.IsCompleted(); }, 600)) << row.name;
        const auto& reply = done.Result();
        EXPECT_EQ(reply.transportCode, row.transportCode) << row.name << ": " << reply.error;
        EXPECT_EQ(ApiRequestCore::DeliveryOf(reply), row.expected) << row.name;
    }

    // Outcomes no local peer can play, as the transport reports them.
    auto reply = [](int code, bool connected, long status = 0) {
        Engine::WebResponse r;
        r.transportCode = code;
        r.connected = connected;
        r.status = status;
        return r;
    };
    // NotSent needs a code from before any request is written, such as a failed name lookup or TLS
    // handshake. A send error stays MayHaveArrived even without the connection flag, since part of
    // the request may have gone out. A lone 1xx has transport code 0 but is no final answer, and
    // also counts as possibly arrived.
    struct Synthetic {
        const char* name;
        Engine::WebResponse reply;
        Delivery expected;
    } synthetic[] = {
        {"name does not resolve", reply(CURLE_COULDNT_RESOLVE_HOST, false), Delivery::NotSent},
        {"TLS handshake failed", reply(CURLE_SSL_CONNECT_ERROR, false), Delivery::NotSent},
        // The code wins when the connection flag is missing: nothing read as
        // never sent that says the server had the request.
        {"got nothing without the connection flag", reply(CURLE_GOT_NOTHING, false),
         Delivery::MayHaveArrived},
        {"receive failed", reply(CURLE_RECV_ERROR, true), Delivery::MayHaveArrived},
        {"send failed", reply(CURLE_SEND_ERROR, false), Delivery::MayHaveArrived},
        {"1xx only", reply(0, true, 100), Delivery::MayHaveArrived},
        {"too many redirects", reply(CURLE_TOO_MANY_REDIRECTS, false), Delivery::MayHaveArrived},
    };
    for (const auto& s : synthetic) EXPECT_EQ(ApiRequestCore::DeliveryOf(s.reply), s.expected) << s.name;
}

// A 307 asks for the same method and body at the new address, so following it would repeat the
// POST on another host. The redirect must come back as an error with its own status, and the GET
// to our server is treated the same way.
TEST_F(MoneySafetyTest, A307ToAnotherHostIsNotFollowedForOurServer) {
    // A second live server on the same path would record a followed redirect, so an empty list
    // there proves that none was followed.
    ScriptedServer other;
    server.Script("/v1/users/use_item",
                  {Reply{307, "", {{"Location", other.Host() + "/v1/users/use_item"}}}});
    server.Script("/v1/probe", {Reply{307, "", {{"Location", other.Host() + "/v1/probe"}}}});
    NWItemArgs item;
    item.ItemType = "spin";
    auto money = RunUntyped(host, api, std::make_shared<UseItemRequest>(item));
    ASSERT_TRUE(money.error);
    EXPECT_EQ(money.Network().StatusCode(), 307);
    auto probe = Run(std::make_shared<ProbeRequest>());
    ASSERT_TRUE(probe.error);
    EXPECT_EQ(probe.Network().StatusCode(), 307);
    EXPECT_TRUE(other.SeenRequests().empty());
    EXPECT_FALSE(QuorvelClientInfo::CurrentServerVersion);  // nothing from another host reached the check

    // A foreign-host GET (an image, a text) may still follow one.
    server.Script("/v1/image", {Reply{302, "", {{"Location", other.Host() + "/image"}}}});
    // The foreign request completes through the redirect, and the count of exactly one also
    // confirms that neither earlier request reached the other host.
    auto foreign = std::make_shared<ForeignProbeRequest>("/image");
    EXPECT_TRUE(Run(foreign).completed);
    EXPECT_EQ(other.SeenRequests().size(), 1u);
}

}  // namespace
}  // namespace PipelineTests
