// The request contract and its bases: query text, retry decision, cancel,
// trace data, reply extraction, hooks, POST bodies and asset requests.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <regex>
#include <set>
#include <source_location>
#include <thread>

#include "engine/core/TestHost.h"
#include "src/Shared/Networking/JsonReadException.h"
#include "src/Shared/Networking/NWEmptyPayload.h"
#include "src/Shared/Networking/Requests/AcknowledgeMatchRequest.h"
#include "src/Shared/Networking/Requests/CallStackSnapshot.h"
#include "src/Shared/Networking/Requests/CashOutFinishRequest.h"
#include "src/Shared/Networking/Requests/GetImageRequest.h"
#include "src/Shared/Networking/Requests/GetRequest.h"
#include "src/Shared/Networking/Requests/GetTextRequest.h"
#include "src/Shared/Networking/Requests/GetUserRequest.h"
#include "src/Shared/Networking/Requests/OAuthCodeToTokenRequest.h"
#include "src/Shared/Networking/Requests/OAuthGetKeys.h"
#include "src/Shared/Networking/Requests/OAuthRefreshTokenRequest.h"
#include "src/Shared/Networking/Requests/PostRequest.h"
#include "src/Shared/Networking/Requests/ProfilePictureRequest.h"
#include "src/Shared/Networking/Requests/RequestEnvironment.h"
#include "src/Shared/Networking/Requests/SessionFinishRequest.h"
#include "src/Shared/ServiceLocator.h"
#include "tests/src/Shared/Networking/Requests/RequestTestSupport.h"

using namespace Quorvel::Common::Networking;
using namespace Quorvel::Common::Networking::Requests;
using RequestTests::Build;

namespace {

// A GET whose query the test fills.
class ProbeGet : public GetRequest<NWUser> {
public:
    QueryParamMap& Query() { return queryParams; }
    // Chooses where the pairs go: into the URL as a query when false, into the body as a form when
    // true.
    bool asForm = false;

protected:
    bool UseQueryParamsAsForm() const override { return asForm; }
    std::optional<std::string> Path() const override { return "/probe"; }
};

// A POST of a record held by reference, with hooks that count and may fail.
class ProbePost : public PostRequest<NWUser, NullNetworkObject> {
public:
    explicit ProbePost(bool withData) {
        // Without data the pointer stays null, which PostBodies uses to show a POST that has
        // neither a body nor a content type.
        if (withData) requestData = std::make_shared<NullNetworkObject>();
    }
    int successes = 0;
    bool failHook = false;

protected:
    std::optional<std::string> Path() const override { return "/probe"; }
    Engine::Task<void> OnRequestSuccessAsync(NWUser) override {
        // Counted before the possible throw, so a hook that fails still shows that it ran.
        ++successes;
        if (failHook) throw std::runtime_error("hook failed");
        co_return;
    }
};

// The status is the only field that varies, so differing retry answers for the same request come
// from the status.
NWError Status(int status) {
    return NWError("m", "u", status, ErrCode::None, "");
}

}  // namespace

TEST(ApiRequest, QueryText) {
    ProbeGet none;
    EXPECT_EQ(Build(none).url, std::string(RequestTests::HOST) + "/probe");

    ProbeGet several;
    several.Query().Set("b", "x y&z=1#");
    // A key without a value is still written, with its equals sign and nothing after it: "a=".
    several.Query().Set("a", std::nullopt);
    several.Query().Set("b", "2");  // keeps its place
    // The key is escaped byte by byte from UTF-8, so ü becomes %C3%BC. The characters ~ . _ - are
    // unreserved in a URL and stay as they are.
    several.Query().Set("ü", "~._-");
    auto built = Build(several);
    EXPECT_EQ(built.url, std::string(RequestTests::HOST) + "/probe?b=2&a=&%C3%BC=~._-");
    EXPECT_EQ(built.body, std::nullopt);

    ProbeGet escaped;
    // An unescaped & inside a value would start a new pair, so it becomes %26. A space in a URL is
    // written %20.
    escaped.Query().Set("q", "a&b c");
    EXPECT_EQ(Build(escaped).url, std::string(RequestTests::HOST) + "/probe?q=a%26b%20c");

    ProbeGet form;
    // As a form, the pairs leave the URL and become the body, where a space is written + and not
    // %20: "v w" turns into "v+w".
    form.asForm = true;
    form.Query().Set("k", "v w");
    auto formBuilt = Build(form);
    EXPECT_EQ(formBuilt.url, std::string(RequestTests::HOST) + "/probe");
    EXPECT_EQ(formBuilt.body, std::optional<std::string>("k=v+w"));
}

// In this table the general rule repeats 0, the 2xx statuses, 408, 500, 502, 503 and 522. A
// cash-out is stricter, since a second delivery could pay twice: it repeats only status 0, and
// only when the transport knows that nothing was sent.
TEST(ApiRequest, ShouldRetryTable) {
    struct Case {
        int status;
        bool repeatable;  // the general rule
        bool moneyNotSent;
        bool moneyMaybeDelivered;
    } cases[] = {
        {503, true, false, false}, {404, false, false, false}, {0, true, true, false},
        {204, true, false, false}, {299, true, false, false},  {300, false, false, false},
        {522, true, false, false}, {520, false, false, false}, {401, false, false, false},
        {408, true, false, false}, {500, true, false, false},  {502, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        GetUserRequest user(NWUserProjection::brief);
        user.RequestStarted();
        EXPECT_EQ(user.ShouldRetry(Status(c.status)), c.repeatable);
        CashOutFinishRequest cash(0, 0, 10, std::string("5551234567"));
        cash.RequestStarted();
        // A 503 is not repeated here even when the call says NotSent. For a cash-out the status
        // has to be 0 as well, so both conditions must hold.
        EXPECT_EQ(cash.ShouldRetry(Status(c.status), Delivery::NotSent), c.moneyNotSent);
        EXPECT_EQ(cash.ShouldRetry(Status(c.status), Delivery::MayHaveArrived), c.moneyMaybeDelivered);
        EXPECT_EQ(cash.ShouldRetry(Status(c.status)), c.moneyMaybeDelivered);  // not told: possibly delivered
    }
    ProbeGet atLimit;
    // One start and one retry make two attempts, which already exhausts what this plain GET may
    // use. The limit outranks the status: 0, 204 and 503 would be repeated if attempts were left.
    atLimit.RequestStarted();
    atLimit.OnRetry();
    for (int s : {0, 204, 503}) EXPECT_FALSE(atLimit.ShouldRetry(Status(s)));
    ProbeGet zero;
    // A limit of zero refuses a retry even though no attempt has been started.
    zero.SetMaxAttempts(0);
    EXPECT_FALSE(zero.ShouldRetry(Status(0)));
}

TEST(ApiRequest, DeliveryFromTheTransport) {
    Engine::WebResponse refused;
    refused.transportCode = 7;  // could not connect
    EXPECT_EQ(ApiRequestCore::DeliveryOf(refused), Delivery::NotSent);
    Engine::WebResponse timedOut;
    timedOut.transportCode = 28;
    // The same timeout code leads to both answers, depending on this flag. Once connected, the
    // request may have reached the server, so it must count as possibly delivered.
    timedOut.connected = true;  // timed out once the request could go out
    EXPECT_EQ(ApiRequestCore::DeliveryOf(timedOut), Delivery::MayHaveArrived);
    timedOut.connected = false;  // timed out connecting: nothing went out
    EXPECT_EQ(ApiRequestCore::DeliveryOf(timedOut), Delivery::NotSent);
    Engine::WebResponse answered;
    // Any reply means that something received the request, so even a 502 counts as possibly
    // delivered.
    answered.status = 502;
    EXPECT_EQ(ApiRequestCore::DeliveryOf(answered), Delivery::MayHaveArrived);
}

TEST(ApiRequest, CancelStopsRetriesAndCancelsTheToken) {
    GetUserRequest request(NWUserProjection::all);
    request.RequestStarted();
    // The token is taken before the cancel and must still report it, so work that already holds a
    // token learns of a later cancel.
    auto token = request.CancelToken();
    EXPECT_FALSE(token.IsCancellationRequested());
    request.CancelRequest();
    request.CancelRequest();  // a second run changes nothing
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_TRUE(request.IsComplete());
    EXPECT_TRUE(request.IsCancelled());
    // These three statuses would be repeated for a request that was not cancelled, so the refusal
    // comes from the cancel and not from the status.
    for (int s : {0, 503, 204}) EXPECT_FALSE(request.ShouldRetry(Status(s)));
}

TEST(ApiRequest, DefaultsTimeoutIdsAttemptsAndTrace) {
    // The environment's timeout is read when a request is constructed. The request made here keeps
    // 12 although the setting changes to 0 right afterwards.
    RequestEnvironment::SetRequestTimeoutInSeconds(12);
    GetUserRequest a(NWUserProjection::brief);
    RequestEnvironment::SetRequestTimeoutInSeconds(0);
    EXPECT_EQ(a.TimeoutInSeconds(), 12);
    // Zero and negative values are ignored, not taken as "no timeout", so the 12 stays until a
    // positive value arrives.
    a.SetTimeoutInSeconds(0);
    a.SetTimeoutInSeconds(-5);
    EXPECT_EQ(a.TimeoutInSeconds(), 12);
    a.SetTimeoutInSeconds(30);
    EXPECT_EQ(a.TimeoutInSeconds(), 30);
    EXPECT_EQ(a.MaxAttempts(), 5);
    EXPECT_EQ(a.RetryTime(), 400);
    EXPECT_EQ(a.MaxRetryTime(), 5000);
    EXPECT_EQ(a.MaxJitterTime(), 1000);
    EXPECT_TRUE(a.CheckAuth());

    std::set<std::string> ids;
    // A set drops duplicates, so 50 entries after 50 inserts mean that all the ids differ.
    for (int i = 0; i < 50; ++i) ids.insert(GetUserRequest(NWUserProjection::brief).Id());
    EXPECT_EQ(ids.size(), 50u);
    // A version 4 identifier of the RFC 4122 variant, in lower-case hex.
    for (const std::string& each : ids)
        EXPECT_TRUE(std::regex_match(
            each, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
            << each;
    // Kept before the start, the retries and the build, to show that one request has the same id
    // through all its attempts.
    const std::string id = a.Id();

    // The URL is known only after a build, so until then the log text ends right after "url ".
    EXPECT_EQ(a.GetLogDetails(), "GetUserRequest with url ");
    a.RequestStarted();
    a.OnRetry();
    a.OnRetry();
    // The start counts as the first attempt and each retry adds one: 1 + 2 = 3.
    EXPECT_EQ(a.Attempts(), 3);
    Build(a);
    EXPECT_EQ(a.Id(), id);
    EXPECT_EQ(a.GetLogDetails(),
              "GetUserRequest with url " + std::string(RequestTests::HOST) + "/users?projection=brief");

    // A stack text that is given is printed unchanged. When it is empty, the trace is put together
    // from member, file and line instead, as the next test shows.
    a.SetTraceData("OnEnable", "src/Home.cpp", 42, "stack");
    EXPECT_EQ(a.GetLogTraceData(),
              "Request: GetUserRequest -- " + id +
                  "\nInitiated from:\nMember: OnEnable\nLine: 42\nFilepath: src/Home.cpp\nTrace: stack");
    EXPECT_FALSE(a.CalledFrom().empty());
    EXPECT_EQ(a.FullClassName(), "Quorvel.Common.Networking.Requests.GetUserRequest");
}

// The pipeline keeps the sender's call site as views of its static texts and
// puts it into words only when read; texts given as owned strings are kept.
TEST(ApiRequest, CallSiteIsTracedAsGiven) {
    // Both the call and the expected values use this one object, so moving the line in the file
    // does not break the row.
    const auto here = std::source_location::current();
    struct Case {
        const char* name;
        std::function<void(GetUserRequest&)> trace;
        std::string member, filepath;
        int line;
        std::string stackTrace;
    } cases[] = {
        {"a source location", [&](GetUserRequest& r) { r.SetCallSite(here); }, here.function_name(),
         here.file_name(), static_cast<int>(here.line()),
         std::string(here.function_name()) + " at " + here.file_name() + ":" + std::to_string(here.line())},
        {"literals",
         [](GetUserRequest& r) {
             r.SetCallSite({"SetAsset", "src/Screens/Asset.cpp", 75});
         },
         "SetAsset", "src/Screens/Asset.cpp", 75, "SetAsset at src/Screens/Asset.cpp:75"},
        {"owned texts, then nothing outlives their callers",
         [](GetUserRequest& r) {
             std::string member = "OnEnable", file = "src/Home.cpp";
             r.SetTraceData(member, file, 42, "");
             // The caller's strings are overwritten and then destroyed before anything is read.
             // Had the request kept views of them, the trace would show these letters or read
             // freed memory.
             member.assign(40, 'x');
             file.assign(40, 'y');
         },
         "OnEnable", "src/Home.cpp", 42, "OnEnable at src/Home.cpp:42"},
        {"a call site after a stack trace drops the old trace",
         [](GetUserRequest& r) {
             // The old stack text has to go when a new call site is set. Otherwise the log would
             // pair the new member and line with the frames of another call.
             r.SetTraceData("Old", "old.cpp", 1, "old stack");
             r.SetCallSite({"New", "new.cpp", 2});
         },
         "New", "new.cpp", 2, "New at new.cpp:2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GetUserRequest r(NWUserProjection::brief);
        c.trace(r);
        EXPECT_EQ(r.CallerMember(), c.member);
        EXPECT_EQ(r.Filepath(), c.filepath);
        EXPECT_EQ(r.LineNumber(), c.line);
        EXPECT_EQ(r.StackTrace(), c.stackTrace);
        EXPECT_EQ(r.GetLogTraceData(), "Request: GetUserRequest -- " + r.Id() +
                                           "\nInitiated from:\nMember: " + c.member +
                                           "\nLine: " + std::to_string(c.line) + "\nFilepath: " + c.filepath +
                                           "\nTrace: " + c.stackTrace);
    }
}

// A request made deep in a call chain keeps the full count of its callers'
// frames: the walk stops where the kept frames end, not before.
[[gnu::noinline]] std::size_t FramesKeptAtDepth(int depth) {
    // The snapshot is taken at the bottom of the recursion, when depth + 1 frames of this function
    // are on the stack. The count is then handed back up unchanged.
    if (depth == 0) return CallStackSnapshot::Capture(0).FrameCount();
    const std::size_t kept = FramesKeptAtDepth(depth - 1);
    asm volatile("" ::: "memory");  // not a tail call: every level keeps its frame
    return kept;
}

TEST(ApiRequest, ACallStackSnapshotKeepsItsWholeDepth) {
    // Sixteen levels more than the limit guarantee enough frames, so the result must be exactly
    // MAX_FRAMES: neither cut short nor beyond the limit.
    EXPECT_EQ(FramesKeptAtDepth(static_cast<int>(CallStackSnapshot::MAX_FRAMES) + 16),
              CallStackSnapshot::MAX_FRAMES);
    // On a thread of its own too, whose stack is not the main one.
    std::size_t onThread = 0;
    // The join comes before the result is read, so the plain variable needs no lock.
    std::thread([&] {
        onThread = FramesKeptAtDepth(static_cast<int>(CallStackSnapshot::MAX_FRAMES) + 4);
    }).join();
    EXPECT_EQ(onThread, CallStackSnapshot::MAX_FRAMES);
}

// The text of each kept frame ends with its address: the first two lines are
// the return addresses into the code that took the snapshot and into its
// caller, in that order.
struct SnapshotAndCaller {
    std::string text;
    void* intoCaller = nullptr;
};
[[gnu::noinline]] SnapshotAndCaller TakeSnapshot() {
    SnapshotAndCaller taken;
    taken.text = CallStackSnapshot::Capture(0).ToString();
    // This is the address at which the caller goes on after the call. It is right only because the
    // function is not inlined: inlined, it would give the return address of the function around
    // it.
    taken.intoCaller = __builtin_return_address(0);
    asm volatile("" ::: "memory");
    return taken;
}

TEST(ApiRequest, ACallStackSnapshotStartsAtTheCodeThatTookIt) {
    const SnapshotAndCaller taken = TakeSnapshot();
    const auto lines = [&] {
        std::vector<std::string> out;
        std::size_t start = 0;
        // Each round takes the text up to the next newline, and the rest is added after the loop.
        // For "a\nb" the loop gives "a" and moves start to 2, then "b" follows.
        for (std::size_t end; (end = taken.text.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(taken.text.substr(start, end - start));
        out.push_back(taken.text.substr(start));
        return out;
    }();
    ASSERT_GE(lines.size(), 2u) << taken.text;
    char address[32];
    // The address is compared as text, so the format must equal the one in the snapshot. A 64-bit
    // address needs two brackets, "0x" and up to 16 digits, 20 characters, which fits the buffer.
    std::snprintf(address, sizeof address, "[%p]", taken.intoCaller);
    EXPECT_TRUE(lines[1].ends_with(address)) << lines[1] << " vs " << address;
    // If the first line held the caller's address, the snapshot would have left out the code that
    // took it.
    EXPECT_FALSE(lines[0].ends_with(address)) << lines[0];
    EXPECT_TRUE(lines[0].starts_with("  at ")) << lines[0];
}

TEST(ApiRequest, ExtractionOfRecords) {
    GetUserRequest user(NWUserProjection::brief);
    NWUser u =
        user.ExtractResponse(std::any(std::string(R"({"success":1,"data":{"username":"ann","rank":4}})")));
    EXPECT_EQ(u.Username, std::optional<std::string>("ann"));
    EXPECT_EQ(u.Rank, 4);
    // A reply without "data" is not an error: it gives a record whose fields are unset.
    NWUser reset = user.ExtractResponse(std::any(std::string(R"({"success":1})")));
    EXPECT_EQ(reset.Username, std::nullopt);
    // Valid JSON of the wrong shape, empty text, an empty holder and a holder of another type all
    // throw. None of them turns quietly into an empty record, as a missing "data" does.
    EXPECT_THROW(user.ExtractResponse(std::any(std::string("[]"))), JsonReadException);
    EXPECT_THROW(user.ExtractResponse(std::any(std::string(""))), std::exception);
    EXPECT_THROW(user.ExtractResponse(std::any()), std::exception);
    EXPECT_THROW(user.ExtractResponse(std::any(5)), InvalidCastException);
    Engine::WebResponse reply;
    reply.body = R"({"data":{"username":"bob"}})";
    EXPECT_EQ(user.ExtractResponse(reply).Username, std::optional<std::string>("bob"));

    AcknowledgeMatchRequest ack(NWMatchArg(std::string("s")));
    // This reply type is a reference record, so the result is null even when "data" has content.
    EXPECT_EQ(ack.ExtractResponse(std::any(std::string(R"({"data":{"x":1}})"))), nullptr);
    // With the locator emptied, the extraction below has no registered service to lean on. It also
    // accepts an empty text, which the user request above refuses.
    Quorvel::Common::Services::ServiceLocator::Clear();
    SessionFinishRequest finish;
    EXPECT_EQ(finish.ExtractResponse(std::any(std::string())), nullptr);
}

// A record that reads nothing of the reply (an empty payload, a reference
// record) takes any object, and refuses anything else as the others do.
class EmptyReplyRequest : public GetRequest<NWEmptyPayload> {
protected:
    std::optional<std::string> Path() const override { return std::string("/empty"); }
};

TEST(ApiRequest, ARecordThatReadsNothingStillNeedsAnObjectReply) {
    struct Row {
        std::string reply;
        // Only a part of the expected message, searched for with find, so the exception may say
        // more around it.
        std::string refusal;  // empty: read
    };
    const Row rows[] = {
        {"{}", ""},
        {R"({"success":true,"data":{"items":[1,2,3]}})", ""},
        {"{ }\n", ""},
        {"[]", "expected the reply to be an object, got an array"},
        {"5", "expected the reply to be an object, got the number 5"},
        {"{", "the text is not valid JSON"},
        {"{} x", "the text is not valid JSON"},
    };
    // What the read threw, or "" when it read.
    auto refusalOf = [](auto&& read) -> std::string {
        // Only JsonReadException becomes text. An exception of another type passes through and
        // fails the test, so a refusal of the wrong kind cannot be mistaken for the right one.
        try {
            read();
        } catch (const JsonReadException& e) {
            return e.what();
        }
        return "";
    };
    for (const Row& row : rows) {
        // Both kinds of reply get the same text, one read as an empty payload and one as a null
        // reference, since they must agree on what they accept and refuse.
        EmptyReplyRequest empty;
        AcknowledgeMatchRequest reference(NWMatchArg(std::string("s")));
        Engine::WebResponse reply;
        reply.body = row.reply;
        const std::string emptyRefusal = refusalOf([&] { (void)empty.ExtractResponse(reply); });
        const std::string referenceRefusal =
            refusalOf([&] { EXPECT_EQ(reference.ExtractResponse(reply), nullptr); });
        if (row.refusal.empty()) {
            EXPECT_EQ(emptyRefusal, "") << row.reply;
            EXPECT_EQ(referenceRefusal, "") << row.reply;
        } else {
            EXPECT_NE(emptyRefusal.find(row.refusal), std::string::npos) << row.reply << ": " << emptyRefusal;
            EXPECT_NE(referenceRefusal.find(row.refusal), std::string::npos)
                << row.reply << ": " << referenceRefusal;
        }
    }
}

TEST(ApiRequest, HooksCompleteAndDispose) {
    Engine::TestHost host;
    ProbePost ok(true);
    host.Run(ok.RequestSuccessAsync(NWUser{}));
    EXPECT_EQ(ok.successes, 1);
    EXPECT_TRUE(ok.IsComplete());
    EXPECT_EQ(ok.RequestData(), nullptr);  // disposed

    ProbePost failing(true);
    failing.failHook = true;
    // When the success hook throws, the request is neither completed nor disposed. Its data
    // survives, so the body can still be built.
    EXPECT_THROW(host.Run(failing.RequestSuccessAsync(NWUser{})), std::runtime_error);
    EXPECT_FALSE(failing.IsComplete());
    EXPECT_NE(failing.RequestData(), nullptr);

    ProbePost failed(true);
    host.Run(failed.RequestFailureAsync(Status(500)));
    // A failure completes the request too, so completion alone does not tell success from failure.
    EXPECT_TRUE(failed.IsComplete());
}

TEST(ApiRequest, PostBodies) {
    ProbePost empty(true);
    auto withData = Build(empty);
    // The record has no content to write, yet it still gives an empty object and a JSON content
    // type. Null data, tested below, gives neither.
    EXPECT_EQ(withData.body, std::optional<std::string>("{}"));
    EXPECT_EQ(withData.contentType, std::optional<std::string>("application/json"));
    // Building must not use up the data, since a retry builds the request again from the same
    // object.
    EXPECT_EQ(Build(empty).body, withData.body);  // the same on a second attempt

    ProbePost none(false);
    auto without = Build(none);
    EXPECT_EQ(without.method, "POST");
    EXPECT_EQ(without.body, std::nullopt);
    EXPECT_EQ(without.contentType, std::nullopt);

    ProfilePictureRequest picture({0xFF, 0xD8});
    auto pic = Build(picture);
    EXPECT_EQ(pic.url, std::string(RequestTests::HOST) + "/users/profile_picture");
    EXPECT_EQ(pic.body, std::nullopt);  // a multipart form, not a JSON body
    // Although it sends no JSON, the upload still counts as a call to the own API, unlike the
    // image and text requests below.
    EXPECT_FALSE(IsRequestOfKind<INonQuorvelApiRequest>(picture));
}

// The answer is kept per class: asked in turn about requests of different
// classes, and about a second object of a class asked before, each gets its
// own class's answer.
TEST(ApiRequest, MarkerKindsAreTheRequestsOwnWhicheverWasAskedBefore) {
    GetImageRequest image("https://cdn.test/a.png", HeaderMap::Empty(), QueryParamMap::Empty());
    GetImageRequest otherImage("https://cdn.test/b.png", HeaderMap::Empty(), QueryParamMap::Empty());
    GetUserRequest user(NWUserProjection::brief);
    GetUserRequest otherUser(NWUserProjection::all);
    // The classes alternate, and each comes back after the other was asked. An answer remembered
    // only from the last call, or shared between classes, would be wrong in at least one row.
    const std::pair<const IApiRequest<void>*, bool> asked[] = {
        {&image, true},      {&user, false}, {&otherImage, true},
        {&otherUser, false}, {&image, true}, {&user, false},
    };
    for (const auto& [request, foreign] : asked) {
        EXPECT_EQ(IsRequestOfKind<INonQuorvelApiRequest>(*request), foreign) << request->ClassName();
        // A second marker is asked about the same object, so an answer kept for the first marker
        // must not be handed out for this one.
        EXPECT_FALSE(IsRequestOfKind<IDeveloperEndpointRequest>(*request)) << request->ClassName();
    }
}

TEST(AssetRequests, IgnoreTheHostAndTheQueryAndSetTheirHeaders) {
    HeaderMap headers = HeaderMap::Empty();
    headers.Set("X-A", "1");
    QueryParamMap query = QueryParamMap::Empty();
    query.Set("size", "large");
    GetImageRequest image("https://cdn.test/p.png?v=1", headers, query);
    // The request's own address is complete, so neither this host nor the "size" pair reaches it.
    // The "?v=1" in the address itself stays untouched.
    auto built = Build(image, "https://ignored.test");
    EXPECT_EQ(built.url, "https://cdn.test/p.png?v=1");
    EXPECT_EQ(built.body, std::nullopt);
    EXPECT_EQ(built.www->GetRequestHeader("X-A"), std::optional<std::string>("1"));
    EXPECT_TRUE(IsRequestOfKind<INonQuorvelApiRequest>(image));
    // The key is the whole address with its query, so two versions of one picture have different
    // mock data.
    EXPECT_EQ(image.MockDataKeys(), std::optional<MockKeys>(MakeMockKeys("https://cdn.test/p.png?v=1")));
    // The request shares the two maps with its creator, so a cancel clears them on both sides.
    // Whoever passed them in cannot count on their content afterwards.
    image.CancelRequest();
    EXPECT_EQ(headers.Count(), 0u);  // the creator's maps are emptied
    EXPECT_EQ(query.Count(), 0u);

    GetTextRequest text("https://cdn.test/tos.txt");
    auto textBuilt = Build(text);
    // Satisfied in two ways: the request has no headers at all, or it has some but no Content-Type
    // among them.
    EXPECT_TRUE(textBuilt.www->RequestHeaders().begin() == textBuilt.www->RequestHeaders().end() ||
                !textBuilt.www->GetRequestHeader("Content-Type"));
    Engine::WebResponse reply;
    reply.body = "héllo";
    EXPECT_EQ(text.ExtractResponse(reply), std::optional<std::string>("héllo"));
    // An empty holder gives no text instead of throwing, unlike the record requests. A holder of
    // another type is still refused.
    EXPECT_EQ(text.ExtractResponse(std::any()), std::nullopt);
    EXPECT_THROW(text.ExtractResponse(std::any(3)), InvalidCastException);
}

TEST(IdentityProviderRequests, FormsKeySetAndBareReplies) {
    OAuthRefreshTokenRequest refresh("https://auth.test/oauth2/token", "r t", "cid");
    auto r = Build(refresh);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.url, "https://auth.test/oauth2/token");
    // The order of the fields is part of the expected text, and the space in "r t" is written + as
    // in other forms.
    EXPECT_EQ(r.body, std::optional<std::string>("grant_type=refresh_token&client_id=cid&refresh_token=r+t"));
    // The token and client id travel in the form, and building the request adds no Authorization
    // header.
    EXPECT_EQ(r.www->GetRequestHeader("Authorization"), std::nullopt);

    OAuthCodeToTokenRequest code("https://auth.test/oauth2/token", "c0de", "cid", "app://cb");
    EXPECT_EQ(Build(code).body,
              std::optional<std::string>(
                  "grant_type=authorization_code&client_id=cid&redirect_uri=app%3A%2F%2Fcb&code=c0de"));
    auto token = code.ExtractResponse(std::any(std::string(R"({"access_token":"a","expires_in":3600})")));
    EXPECT_EQ(token.AccessToken, std::optional<std::string>("a"));
    // These replies are read from the top level, not from "data". A wrapped token is therefore not
    // found and stays unset, the opposite of how the user request reads.
    auto wrapped = code.ExtractResponse(std::any(std::string(R"({"data":{"access_token":"a"}})")));
    EXPECT_EQ(wrapped.AccessToken, std::nullopt);

    // The host takes the part of the id before the underscore, and the path takes the whole id:
    // "eu-west-1_Abc" gives eu-west-1 in the host and eu-west-1_Abc in the path.
    EXPECT_EQ(OAuthGetKeys("eu-west-1_Abc").URL(),
              std::optional<std::string>(
                  "https://cognito-idp.eu-west-1.amazonaws.com/eu-west-1_Abc/.well-known/jwks.json"));
    // Without an underscore the whole id serves in both places.
    EXPECT_EQ(
        OAuthGetKeys("plain").URL(),
        std::optional<std::string>("https://cognito-idp.plain.amazonaws.com/plain/.well-known/jwks.json"));
    for (IApiRequest<>* q : std::initializer_list<IApiRequest<>*>{&refresh, &code}) {
        EXPECT_TRUE(IsRequestOfKind<INonQuorvelApiRequest>(*q));
    }
}
