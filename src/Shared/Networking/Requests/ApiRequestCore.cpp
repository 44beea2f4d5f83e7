#include "src/Shared/Networking/Requests/ApiRequestCore.h"

#include <curl/curl.h>

#include <algorithm>
#include <random>

#include "engine/core/StringRecycler.h"
#include "src/Shared/Networking/Requests/DeveloperEndpointException.h"
#include "src/Shared/Networking/Requests/RequestEnvironment.h"
#include "src/Shared/Utils/ConversionUtils.h"
#include "src/Shared/Utils/Format.h"
#include "src/Shared/Utils/TypeName.h"

namespace Quorvel::Common::Networking::Requests {

namespace {

std::array<char, 36> NewGuid() {
    static std::mt19937_64 engine{std::random_device{}()};
    std::uniform_int_distribution<std::uint64_t> dist;
    std::uint64_t hi = dist(engine), lo = dist(engine);
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;  // version 4
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;  // RFC 4122 variant
    // 8-4-4-4-12 lower-case hex digits, written by hand: a formatted print
    // cost more than the rest of making a request object.
    static constexpr char kHex[] = "0123456789abcdef";
    std::array<char, 36> text;
    text.fill('-');
    std::size_t at = 0;
    auto put = [&](std::uint64_t bits, int digits) {
        for (int i = digits - 1; i >= 0; --i) text[at++] = kHex[(bits >> (4 * i)) & 0xF];
        ++at;  // the dash after the group
    };
    put(hi >> 32, 8);
    put(hi >> 16, 4);
    put(hi, 4);
    put(lo >> 48, 4);
    put(lo, 12);
    return text;
}

}  // namespace

ApiRequestCore::ApiRequestCore(int maxAttempts)
    : maxAttempts(maxAttempts),
      calledFrom(CallStackSnapshot::Capture(1)),
      timeoutInSeconds(RequestEnvironment::RequestTimeoutInSeconds()),
      id(NewGuid()) {}

ApiRequestCore::~ApiRequestCore() {
    if (url) Engine::StringRecycler::Give(std::move(*url));
}

std::shared_ptr<Engine::WebRequest> ApiRequestCore::CreateWebRequest(const std::string& host) {
    if (IsRequestOfKind<IDeveloperEndpointRequest>(*this) &&
        !RequestEnvironment::DeveloperEndpointsAllowed()) {
        throw DeveloperEndpointException(ClassName());
    }
    cachedRequest = CreateWebRequestInternal(host);
    return cachedRequest;
}

const std::optional<MockKeys>& ApiRequestCore::MockDataKeys() const {
    if (!mockKeysMade) {
        mockKeysMade = true;
        mockDataKeys = MakeMockDataKeys();
    }
    return mockDataKeys;
}

void ApiRequestCore::CancelRequest() {
    if (cachedRequest) cachedRequest->Abort();
    cancelled = true;
    isComplete = true;
    cancelSource.Cancel();
    Dispose();
}

void ApiRequestCore::Dispose() {
    if (!disposed) {
        disposed = true;
        DisposeInternal();
    }
    cachedRequest.reset();
}

std::string ApiRequestCore::GetLogDetails() const {
    return ClassName() + " with url " + url.value_or("");
}

bool ApiRequestCore::ShouldRetry(const NWError& error, Delivery delivery) {
    if (attempts >= MaxAttempts()) return false;
    if (cancelled) return false;
    const int status = error.StatusCode;
    if (GetRetrySafety() == RetrySafety::NotAfterPossibleDelivery) {
        // Sent again only when it surely never left: no connection was made.
        // Any answer, a 5xx included, may come after the origin applied it
        // (an origin answers 503 as readily as a gateway does), and so may a
        // silence after sending; the caller reads the player's record instead.
        return status == 0 && delivery == Delivery::NotSent;
    }
    if (status == 0) return true;
    if (status >= 200 && status <= 299) return true;
    return std::find(std::begin(retryableStatuses), std::end(retryableStatuses), status) !=
           std::end(retryableStatuses);
}

Delivery ApiRequestCore::DeliveryOf(const Engine::WebResponse& reply) {
    // Any answer, a connection that was made, or a redirect: some of the
    // request may have reached the server.
    if (reply.status != 0 || reply.connected || reply.redirects > 0) return Delivery::MayHaveArrived;
    // Only failures that end before any byte of the request goes out; a
    // time-out counts only when no connection was made (above).
    switch (reply.transportCode) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_OPERATION_TIMEDOUT:
            return Delivery::NotSent;
        default:
            return Delivery::MayHaveArrived;
    }
}

void ApiRequestCore::SetTraceData(std::string callerMember_, std::string filepath_, int lineNumber_,
                                  std::string stackTrace_) {
    ownedMember = std::move(callerMember_);
    ownedFilepath = std::move(filepath_);
    callerMember = ownedMember;
    filepath = ownedFilepath;
    lineNumber = lineNumber_;
    stackTrace = std::move(stackTrace_);
}

void ApiRequestCore::SetCallSite(const CallSite& site) {
    callerMember = site.member;
    filepath = site.filepath;
    lineNumber = site.line;
    stackTrace.clear();
}

std::string ApiRequestCore::StackTrace() const {
    if (!stackTrace.empty() || callerMember.empty()) return stackTrace;
    std::string out;
    out.append(callerMember).append(" at ").append(filepath).append(":").append(std::to_string(lineNumber));
    return out;
}

std::string ApiRequestCore::GetLogTraceData() const {
    std::string out = "Request: " + ClassName() + " -- " + Id() + "\nInitiated from:\nMember: ";
    out.append(callerMember).append("\nLine: ").append(std::to_string(lineNumber)).append("\nFilepath: ");
    out.append(filepath).append("\nTrace: ").append(StackTrace());
    return out;
}

Engine::Task<void> ApiRequestCore::RequestFailureAsync(NWError error) {
    co_await OnRequestFailureAsync(std::move(error));
    OnComplete();
    Dispose();
}

Engine::Task<void> ApiRequestCore::OnRequestFailureAsync(NWError) {
    return Engine::CompletedTask();
}

std::string ApiRequestCore::ClassName() const {
    return Utils::ShortTypeName(typeid(*this));
}

std::string ApiRequestCore::FullClassName() const {
    return Utils::FullTypeName(typeid(*this));
}

std::string ApiRequestCore::EscapeURLComponent(std::string_view text) {
    return Utils::ConversionUtils::EscapeURLNoPlus(text);
}

std::string ApiRequestCore::FormatPathSegment(std::string_view format,
                                              const std::optional<std::string>& value) {
    const auto at = format.find("{0}");
    if (at == std::string_view::npos) return Engine::StringRecycler::Copy(format);
    // Escaped straight into its place, in room for the segment unescaped
    // (most are): an escaped byte takes three.
    std::string out = Engine::StringRecycler::Take(format.size() - 3 + (value ? value->size() : 0));
    out.append(format.substr(0, at));
    if (value) Utils::ConversionUtils::AppendEscapedURLNoPlus(out, *value);
    out.append(format.substr(at + 3));
    return out;
}

std::string ApiRequestCore::ConstructFullURL(const std::string& host,
                                             const std::optional<std::string>& path) const {
    std::string builder = Engine::StringRecycler::Take(host.size() + (path ? path->size() : 0));
    builder += host;
    if (path) builder += *path;
    AppendQueryParams(builder);
    return builder;
}

std::shared_ptr<Engine::WebRequest> ApiRequestCore::MakeWebRequest(const std::string& host,
                                                                   const char* method) {
    std::optional<std::string> path = Path();
    std::string full = ConstructFullURL(host, path);
    if (path) Engine::StringRecycler::Give(std::move(*path));
    // The attempt before's URL gives its room back.
    if (url) Engine::StringRecycler::Give(std::move(*url));
    url = std::move(full);
    // From the frame pool; its copy of the URL from the recycler.
    return Engine::detail::MakePooled<Engine::WebRequest>(Engine::StringRecycler::Copy(*url), method);
}

void ApiRequestCore::AppendQueryParams(std::string& builder) const {
    if (UseQueryParamsAsForm()) return;
    if (queryParams.Count() == 0) return;
    builder += '?';
    for (const auto& [key, value] : queryParams) {
        Utils::ConversionUtils::AppendEscapedURLNoPlus(builder, key);
        builder += '=';
        if (value) Utils::ConversionUtils::AppendEscapedURLNoPlus(builder, *value);
        builder += '&';
    }
    builder.pop_back();
}

}  // namespace Quorvel::Common::Networking::Requests
