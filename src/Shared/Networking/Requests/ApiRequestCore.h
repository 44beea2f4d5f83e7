#pragma once
// ApiRequestCore: the part of ApiRequest<TResponse> that does not depend on
// the response type: defaults, URL and query building, the retry decision,
// tracing, cancel and dispose. Request classes derive from ApiRequest<T>
// (through GetRequest, PostRequest or GetAssetRequest), never from this.
//
// Life of one object: made (defaults, Attempts 0) -> traced (SetTraceData) ->
// started (RequestStarted, one per attempt) -> complete (a hook ran, it was
// cancelled, or it completed early) -> disposed (query map or body dropped,
// web request forgotten). It serves one call and is never executed twice.
//
// Traps:
//  - MaxAttempts is a constructor argument (GetUserRequest passes 5), so
//    every reader, the base's own retry decision included, sees the class's
//    limit from the start.
//  - CancelRequest aborts the attempt in flight and makes ShouldRetry false;
//    it also cancels CancelToken(), which the pipeline's back-off waits on.
//  - Dispose and CancelRequest can run more than once; later runs do nothing.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Cancellation.h"
#include "engine/core/FramePool.h"
#include "src/Shared/Dictionary.h"
#include "src/Shared/Networking/Requests/CallStackSnapshot.h"
#include "src/Shared/Networking/Requests/IApiRequest.h"

namespace Quorvel::Common::Networking::Requests {

// Query keys and values in the order first added; an absent value sends "key=".
using QueryParamMap = Quorvel::Dictionary<std::string, std::optional<std::string>>;
using HeaderMap = Quorvel::Dictionary<std::string, std::string>;

class ApiRequestCore : public virtual IApiRequest<void> {
public:
    static constexpr int DEFAULT_MAX_ATTEMPTS = 2;
    static constexpr int DEFAULT_MAX_RETRY_TIME = 5000;
    static constexpr int DEFAULT_RETRY_TIME = 400;
    static constexpr int DEFAULT_MAX_JITTER_TIME = 1000;
    static constexpr int retryableStatuses[] = {408, 500, 502, 503, 504, 522, 524};

    ~ApiRequestCore() override;
    ApiRequestCore(const ApiRequestCore&) = delete;
    ApiRequestCore& operator=(const ApiRequestCore&) = delete;

    const std::optional<std::string>& URL() const final { return url; }
    int MaxAttempts() const final { return maxAttempts; }
    void SetMaxAttempts(int value) final { maxAttempts = value; }
    int MaxRetryTime() const final { return maxRetryTime; }
    int RetryTime() const final { return retryTime; }
    int MaxJitterTime() const final { return maxJitterTime; }
    bool IsComplete() const final { return isComplete; }
    bool CheckAuth() const final { return checkAuth; }
    const std::optional<std::string>& MockKeyOverride() const final { return mockKeyOverride; }
    // The keys set by the class, or else those it makes when first read.
    const std::optional<MockKeys>& MockDataKeys() const final;
    int TimeoutInSeconds() const final { return timeoutInSeconds; }
    void SetTimeoutInSeconds(int value) final {
        if (value > 0) timeoutInSeconds = value;
    }
    std::string CalledFrom() const final { return calledFrom.ToString(); }
    int Attempts() const final { return attempts; }

    std::string Id() const final { return std::string(id.data(), id.size()); }
    // The trace given with the call site, or else "member at file:line"
    // (C++20 has no stack trace of its own).
    std::string StackTrace() const final;
    std::string CallerMember() const final { return std::string(callerMember); }
    std::string Filepath() const final { return std::string(filepath); }
    int LineNumber() const final { return lineNumber; }

    std::shared_ptr<Engine::WebRequest> CreateWebRequest(const std::string& host) final;
    void SetAdditionalRequestData(Engine::WebRequest&) override {}
    void RequestStarted() final { ++attempts; }
    void OnRetry() override { RequestStarted(); }
    void CancelRequest() final;
    std::string GetLogDetails() const final;
    bool ShouldRetry(const NWError& error) final { return ShouldRetry(error, Delivery::Unknown); }
    bool ShouldRetry(const NWError& error, Delivery delivery) final;
    void SetTraceData(std::string callerMember, std::string filepath, int lineNumber,
                      std::string stackTrace) final;
    void SetCallSite(const CallSite& site) final;
    std::string GetLogTraceData() const final;
    Engine::Task<void> RequestFailureAsync(NWError error) final;

    RetrySafety GetRetrySafety() const override { return RetrySafety::Repeatable; }
    bool IsCancelled() const final { return cancelled; }
    Engine::CancellationToken CancelToken() const final { return cancelSource.Token(); }
    std::string ClassName() const final;
    std::string FullClassName() const final;

    void Dispose();

    // Percent-encodes text as one URL query component or path segment: its
    // UTF-8 bytes, all but letters, digits, "-", ".", "_" and "~" as %XX.
    static std::string EscapeURLComponent(std::string_view text);
    // A path format ("/games/{0}") with its "{0}" replaced by one escaped
    // segment; an absent value leaves the segment empty.
    static std::string FormatPathSegment(std::string_view format, const std::optional<std::string>& value);
    // How far a failed attempt got, from the engine's reply.
    static Delivery DeliveryOf(const Engine::WebResponse& reply);

protected:
    explicit ApiRequestCore(int maxAttempts = DEFAULT_MAX_ATTEMPTS);

    virtual bool UseQueryParamsAsForm() const { return false; }
    // The endpoint path, beginning with "/"; absent for requests to an absolute URL.
    virtual std::optional<std::string> Path() const = 0;
    std::string ConstructFullURL(const std::string& host, const std::optional<std::string>& path) const;
    // Sets URL to the full URL of host and Path and makes the web request of
    // the attempt for it with the method.
    std::shared_ptr<Engine::WebRequest> MakeWebRequest(const std::string& host, const char* method);
    void AppendQueryParams(std::string& builder) const;
    virtual std::shared_ptr<Engine::WebRequest> CreateWebRequestInternal(const std::string& host) = 0;
    virtual Engine::Task<void> OnRequestFailureAsync(NWError error);
    virtual void DisposeInternal() {}
    void SetMockDataKeys(std::optional<MockKeys> mockKeys) {
        mockDataKeys = std::move(mockKeys);
        mockKeysMade = true;
    }
    // The mock data keys of a class that makes them only when they are read
    // (by the offline mock server's lookup), not with every request object.
    virtual std::optional<MockKeys> MakeMockDataKeys() const { return std::nullopt; }
    void OnComplete() { isComplete = true; }

    std::optional<std::string> url;
    std::optional<std::string> mockKeyOverride;
    int maxRetryTime = DEFAULT_MAX_RETRY_TIME;
    int retryTime = DEFAULT_RETRY_TIME;
    int maxJitterTime = DEFAULT_MAX_JITTER_TIME;
    bool isComplete = false;
    bool checkAuth = true;
    // Its shared block from the frame pool: every request object makes one.
    QueryParamMap queryParams = QueryParamMap::Empty(Engine::detail::PoolAllocator<char>{});

private:
    int maxAttempts;
    int attempts = 0;
    CallStackSnapshot calledFrom;
    std::shared_ptr<Engine::WebRequest> cachedRequest;
    bool cancelled = false;
    bool disposed = false;
    mutable std::optional<MockKeys> mockDataKeys;
    mutable bool mockKeysMade = false;
    int timeoutInSeconds;
    // Views of the call site's static texts, or of the owned copies below
    // that SetTraceData keeps (the object is neither copied nor moved).
    std::string_view callerMember;
    std::string_view filepath;
    std::string ownedMember;
    std::string ownedFilepath;
    int lineNumber = 0;
    std::string stackTrace;
    // The request's GUID text, kept in place (a warm request takes no heap for it).
    std::array<char, 36> id;
    Engine::CancellationTokenSource cancelSource;
};

}  // namespace Quorvel::Common::Networking::Requests
