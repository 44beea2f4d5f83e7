#pragma once
// IApiRequest<>: a request as the request pipeline sees it, and
// IApiRequest<TResponse>: the typed half that turns a reply into TResponse.
//
// The untyped interface also carries everything of a request's life that does
// not depend on the response type (attempt counting, the retry decision, the
// failure hook, tracing), so a pipeline can drive a request through a plain
// IApiRequest<>& and use the typed half only to read the reply.
//
// Replies: a response type that is a value record comes back by value, a
// record shared by reference (NullNetworkObject, the bare INetworkObject) as a
// null std::shared_ptr, and anything else (a texture handle, an optional text)
// as itself: see ResponseOf.
//
// Marker interfaces say how the pipeline treats a request; test them at run
// time with IsRequestOfKind<Marker>(request):
//   INonQuorvelApiRequest   a foreign host: no API headers, time-out, token
//                           check or version check
//   IAwaitAuthentication    wait for a signed-in user before the first attempt
//   IEarlyCompleteRequest<T> complete before sending: answered with EarlyResponse
//   IDeveloperEndpointRequest a developer endpoint that sets server state; it is
//                           refused unless the configured stack is not production

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebResponse.h"
#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/INetworkObject.h"
#include "src/Shared/Networking/IRequestIdentity.h"
#include "src/Shared/Networking/NWError.h"
#include "src/Shared/Networking/Requests/CallSite.h"
#include "src/Shared/Networking/Requests/MockKey.h"

namespace Quorvel::Common::Networking::Requests {

template <typename T>
struct ResponseTraits {
    using Type = T;
};
template <typename T>
requires std::is_base_of_v<INetworkObject, T>
struct ResponseTraits<T> {
    using Type = typename ApiDataCustomJsonConverter<T>::Result;
};
// What a request whose response type is T hands its caller.
template <typename T>
using ResponseOf = typename ResponseTraits<T>::Type;

// Whether a failed attempt may be repeated once the server may have applied it.
enum class RetrySafety {
    // The general rule: status 0, any 2xx and the retryable statuses repeat.
    Repeatable,
    // The request moves money or prizes: once the body may have reached the
    // server (any answer, 5xx included, a time-out or a cut-off after
    // sending) it is not sent again, and it goes on a fresh connection that is
    // never reused. Only a connection that failed before sending repeats.
    NotAfterPossibleDelivery,
};

// How far a failed attempt got, as the transport can tell from its reply.
enum class Delivery {
    Unknown,         // not told: treated as possibly delivered
    NotSent,         // the connection failed before the body went out
    MayHaveArrived,  // an answer came, or the transfer ended after sending
};

template <typename TResponse = void>
class IApiRequest;

template <>
class IApiRequest<void> : public virtual IRequestIdentity {
public:
    ~IApiRequest() override = default;

    // Full URL of the current attempt; absent until one is built.
    virtual const std::optional<std::string>& URL() const = 0;
    virtual int MaxAttempts() const = 0;
    virtual void SetMaxAttempts(int value) = 0;
    virtual int MaxRetryTime() const = 0;
    virtual int RetryTime() const = 0;
    virtual int MaxJitterTime() const = 0;
    virtual bool IsComplete() const = 0;
    virtual bool CheckAuth() const = 0;
    virtual const std::optional<std::string>& MockKeyOverride() const = 0;
    virtual const std::optional<MockKeys>& MockDataKeys() const = 0;
    virtual int TimeoutInSeconds() const = 0;
    // Values of 0 or less are ignored.
    virtual void SetTimeoutInSeconds(int value) = 0;
    // Where the request object was made.
    virtual std::string CalledFrom() const = 0;

    virtual std::shared_ptr<Engine::WebRequest> CreateWebRequest(const std::string& host) = 0;
    virtual void SetAdditionalRequestData(Engine::WebRequest& www) = 0;
    virtual void RequestStarted() = 0;
    virtual void CancelRequest() = 0;
    virtual std::string GetLogDetails() const = 0;

    virtual int Attempts() const = 0;
    virtual Engine::Task<void> RequestFailureAsync(NWError error) = 0;
    virtual void OnRetry() = 0;
    virtual bool ShouldRetry(const NWError& error) = 0;
    virtual bool ShouldRetry(const NWError& error, Delivery delivery) = 0;
    virtual void SetTraceData(std::string callerMember, std::string filepath, int lineNumber,
                              std::string stackTrace) = 0;
    // The trace of SetTraceData from the sender's call site, without a stack
    // trace; its texts stay views until read.
    virtual void SetCallSite(const CallSite& site) = 0;
    virtual std::string GetLogTraceData() const = 0;

    virtual RetrySafety GetRetrySafety() const = 0;
    virtual bool IsCancelled() const = 0;
    // Cancelled by CancelRequest: the pipeline waits its back-off on it, so a
    // request cancelled while it waits is not sent again.
    virtual Engine::CancellationToken CancelToken() const = 0;
    // The most derived class: "GetUserRequest" / "Quorvel.Common.Networking.Requests.GetUserRequest".
    virtual std::string ClassName() const = 0;
    virtual std::string FullClassName() const = 0;
};

template <typename TResponse>
class IApiRequest : public virtual IApiRequest<void> {
public:
    // The response type the request class was declared with.
    using ResponseType = TResponse;
    using Response = ResponseOf<TResponse>;

    // The reply of a successful attempt.
    virtual Response ExtractResponse(const Engine::WebResponse& www) = 0;
    // A canned value of the mock server: a whole reply text, or an asset.
    virtual Response ExtractResponse(const std::any& data) = 0;
    virtual Engine::Task<void> RequestSuccessAsync(Response response) = 0;
};

class INonQuorvelApiRequest : public virtual IApiRequest<void> {};
class IAwaitAuthentication : public virtual IApiRequest<void> {};
class IDeveloperEndpointRequest : public virtual IApiRequest<void> {};

template <typename TResponse>
class IEarlyCompleteRequest : public virtual IApiRequest<TResponse> {
public:
    using Response = typename IApiRequest<TResponse>::Response;
    virtual const Response& EarlyResponse() const = 0;
    virtual void CompleteEarly(Response response) = 0;
};

// Whether the request's class has the marker, worked out once per class and
// marker and kept (per thread): the pipeline asks several times per attempt,
// and a cast that fails has to search the whole class hierarchy. Classes are
// told apart by their type_info objects, one per class in this program; the
// list grows with the request classes in use, nothing else. Not for use in a
// constructor, where the object is not yet of its final class.
template <typename Marker>
bool IsRequestOfKind(const IApiRequest<void>& request) {
    struct Known {
        const std::type_info* type;
        bool isOfKind;
    };
    thread_local std::vector<Known> known;
    const std::type_info* type = &typeid(request);
    for (const Known& k : known) {
        if (k.type == type) return k.isOfKind;
    }
    const bool isOfKind = dynamic_cast<const Marker*>(&request) != nullptr;
    known.push_back(Known{type, isOfKind});
    return isOfKind;
}

}  // namespace Quorvel::Common::Networking::Requests
