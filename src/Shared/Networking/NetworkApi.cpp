/*
 * Drives one pipeline call to normal completion or to a rethrown exception, and builds the error
 * records that describe what went wrong. ExecuteCall starts ExecuteRequestBody, which runs the
 * steps in order, catches a failure, brings it into NetworkException form, awaits the request's
 * failure hook and rethrows. HandleError and TryUnloadApplication are the tools that a derived
 * client's PerformRequest has for judging a reply and leaving the app. URLs pass through SafeUrl
 * before they enter a record. The unloader sits in one static slot shared by all clients.
 */
#include "src/Shared/Networking/NetworkApi.h"

#include <algorithm>
#include <boost/json.hpp>
#include <limits>
#include <string_view>

#include "engine/core/Cancellation.h"
#include "src/Shared/Networking/NetworkException.h"
#include "src/Shared/Networking/Requests/ApiRequestCore.h"
#include "src/Shared/Utils/Extensions.h"

namespace Quorvel::Common::Networking {

namespace {

std::shared_ptr<IApplicationUnloader>& UnloaderSlot() {
    // Built on first use, so the slot exists even if another file's static initialiser sets the
    // unloader; it starts out null.
    static std::shared_ptr<IApplicationUnloader> slot;
    return slot;
}

// Keeps the request and the client alive while the run is suspended.
Engine::Task<void> AwaitRun(Engine::TaskCompletionSource<void> done) {
    co_await done;
}

// A plain range test that relies on UserIsNotCreator being the highest enumerator. A code added
// above it would be reported as None until this bound moves.
bool IsDefinedErrCode(std::int64_t code) {
    return code >= 0 && code <= static_cast<std::int64_t>(ErrCode::UserIsNotCreator);
}

// The server's error body: {"error":{"code":integer,"msg":text}}. Anything
// else, including text that is not JSON, leaves both values as they were.
void ReadErrorBody(const std::string& body, std::string& errorText, std::int64_t& code) {
    // With an error_code the parser reports bad JSON through ec instead of throwing, so an HTML
    // error page, for example, just ends the function.
    boost::system::error_code ec;
    boost::json::value root = boost::json::parse(body, ec);
    if (ec || !root.is_object()) return;
    const auto* error = root.as_object().if_contains("error");
    if (!error || !error->is_object()) return;
    const auto& fields = error->as_object();
    if (const auto* c = fields.if_contains("code")) {
        if (c->is_int64()) {
            code = c->as_int64();
        } else if (c->is_uint64()) {
            // The parser picks the unsigned kind for integers too large for int64, which a cast
            // would wrap. They become -1, which IsDefinedErrCode rejects.
            code = c->as_uint64() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? -1
                       : static_cast<std::int64_t>(c->as_uint64());
        } else if (c->is_string()) {
            try {
                std::size_t used = 0;
                std::string text(c->as_string());
                // stoll stops at the first character that is not part of the number: "12abc" gives
                // 12 with used = 2 of 5, so the code becomes -1, while "12" is taken as 12. Text
                // without leading digits, or out of range, throws and ends as -1 too.
                long long parsed = std::stoll(text, &used);
                code = used == text.size() ? parsed : -1;
            } catch (const std::exception&) {
                code = -1;
            }
        } else {
            code = -1;
        }
    }
    if (const auto* m = fields.if_contains("msg")) {
        if (m->is_string()) {
            errorText = std::string(m->as_string());
        } else if (m->is_null()) {
            errorText.clear();
        } else {
            // A message of another kind, such as an object or a number, is kept as its JSON text
            // so that its content still reaches the error record.
            errorText = boost::json::serialize(*m);
        }
    }
}

}  // namespace

NetworkApi::NetworkApi(std::shared_ptr<ClientOnlyApi> clientOnlyApi)
    : clientOnlyApi(std::move(clientOnlyApi)) {}

void NetworkApi::SetApplicationUnloader(std::shared_ptr<IApplicationUnloader> unloader) {
    // Passing null empties the slot, after which TryUnloadApplication takes its logging branch.
    UnloaderSlot() = std::move(unloader);
}

std::shared_ptr<IApplicationUnloader> NetworkApi::ApplicationUnloader() {
    return UnloaderSlot();
}

std::string NetworkApi::SafeUrl(const std::string& url) {
    auto query = url.find('?');
    // npos is the largest size_t, so min picks whichever mark comes first and yields npos only
    // when the URL has neither.
    const std::size_t pathEnd = std::min(query, url.find('#'));
    std::string out = MaskPathSecrets(url.substr(0, pathEnd == std::string::npos ? url.size() : pathEnd));
    if (query == std::string::npos) return out;
    auto fragment = url.find('#', query);
    out += '?';
    std::string_view rest(url.data() + query + 1,
                          (fragment == std::string::npos ? url.size() : fragment) - query - 1);
    bool first = true;
    while (!rest.empty() || first) {
        auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        if (!first) out += '&';
        first = false;
        auto eq = pair.find('=');
        out += pair.substr(0, eq);
        if (eq != std::string_view::npos) out += "=***";
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return out;
}

std::string NetworkApi::MaskPathSecrets(std::string path) {
    // A path segment that is itself a secret: the access code of an
    // invite-only event.
    static constexpr std::string_view kSecretAfter[] = {"/invite_only/"};
    for (std::string_view marker : kSecretAfter) {
        for (auto at = path.find(marker); at != std::string::npos; at = path.find(marker, at + 1)) {
            const auto begin = at + marker.size();
            const auto end = std::min(path.find('/', begin), path.size());
            if (end > begin) path.replace(begin, end - begin, "***");
        }
    }
    return path;
}

std::string NetworkApi::SafeUrl(const Requests::IApiRequest<>& request) {
    return SafeUrl(request.URL().value_or(std::string()));
}

Engine::Task<void> NetworkApi::ExecuteCall(std::shared_ptr<IPipelineCall> call, CallSite site) {
    // Start the run now, so it goes as far as its first real wait inside the
    // caller's call, whether or not the caller awaits at once.
    auto done = Engine::Start(ExecuteRequestBody(std::move(call), site));
    return AwaitRun(std::move(done));
}

Engine::Task<void> NetworkApi::ExecuteRequestBody(std::shared_ptr<IPipelineCall> call, CallSite site) {
    // The client must outlive the runs it started (it is a singleton; tests
    // own it through a shared_ptr as well).
    auto self = weak_from_this().lock();
    // `call` is a by-value parameter, so the coroutine frame holds its share of the call through
    // every wait below.
    auto& request = call->Request();

    // The call site, kept as views of its static texts; its readable trace
    // ("member at file:line") is put into words only when a report reads it.
    request.SetCallSite(site);

    // co_await is not allowed inside a catch handler, so the exception is carried out in this
    // pointer and the failure hook is awaited after the handlers.
    std::exception_ptr failure;
    try {
        if (co_await call->TryCompleteEarly()) co_return;
        if (Requests::IsRequestOfKind<Requests::IAwaitAuthentication>(request))
            co_await AwaitAuthentication(request);
        // Comes after the early completion and the sign-in wait, so a request that ends in either
        // of them is never counted as started.
        request.RequestStarted();
        if (clientOnlyApi && call->HasMockData(*clientOnlyApi)) {
            co_await call->ExecuteOnMockServer(*clientOnlyApi);
        } else {
            co_await PerformRequest(call);
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }

    NWError error;
    try {
        std::rethrow_exception(failure);
    } catch (const NetworkException& ne) {
        // A NetworkException is passed on as it is, which preserves its application error and
        // fatal flag; only other exceptions are wrapped.
        error = ne.NWError();
    } catch (const std::exception& e) {
        NetworkException wrapped(failure, "Exception executing request: " + Utils::Extensions::GetMessage(e),
                                 SafeUrl(request), request.CalledFrom(), request);
        // The record must be taken before the next line moves the wrapper away. The wrapper
        // already holds the old `failure` as its inner exception, so overwriting the pointer loses
        // nothing.
        error = wrapped.NWError();
        failure = std::make_exception_ptr(std::move(wrapped));
    } catch (...) {
        NetworkException wrapped(failure, "Exception executing request: an unknown exception",
                                 SafeUrl(request), request.CalledFrom(), request);
        error = wrapped.NWError();
        failure = std::make_exception_ptr(std::move(wrapped));
    }
    co_await request.RequestFailureAsync(error);
    std::rethrow_exception(failure);
}

void NetworkApi::SetRequestHeaders(Requests::IApiRequest<>&, Engine::WebRequest&) {}

Engine::Task<void> NetworkApi::AwaitAuthentication(Requests::IApiRequest<>&) {
    co_return;
}

NWError NetworkApi::GetRequestError(const Engine::WebRequest& www, const Engine::WebResponse& reply,
                                    const Requests::IApiRequest<>& request) {
    std::string errorText = reply.error;
    const int status = static_cast<int>(reply.status);
    std::int64_t code = 0;
    if ((status == 400 || status == 401) && !reply.body.empty()) ReadErrorBody(reply.body, errorText, code);
    return NWError("Error executing request " + request.ClassName() + ": " + errorText, SafeUrl(www.Url()),
                   status, IsDefinedErrCode(code) ? static_cast<ErrCode>(code) : ErrCode::None,
                   request.CalledFrom());
}

std::pair<NWError, Common::ApplicationError> NetworkApi::HandleError(Requests::IApiRequest<>& request,
                                                                     const Engine::WebRequest& www,
                                                                     const Engine::WebResponse& reply) {
    NWError error = GetRequestError(www, reply, request);
    // The request is asked first, so a failure it wants to retry is never treated as a suspension.
    // None here means "send again", not "no error".
    if (request.ShouldRetry(error, Requests::ApiRequestCore::DeliveryOf(reply)))
        return {std::move(error), Common::ApplicationError::None};
    if (error.StatusCode == 401 && error.ErrCode == ErrCode::UserIneligible) {
        return {std::move(error), Common::ApplicationError::UserSuspended};
    }
    return {std::move(error), Common::ApplicationError::Unknown};
}

// `ne` must not be null, since rethrowing a null exception_ptr is undefined. If it holds something
// other than a NetworkException, the unload goes ahead with Unknown and an empty record.
Engine::Task<void> NetworkApi::TryUnloadApplication(std::exception_ptr ne,
                                                    std::function<void(const NWError&)> onFailure) {
    Common::ApplicationError applicationError = Common::ApplicationError::Unknown;
    NWError error;
    try {
        std::rethrow_exception(ne);
    } catch (const NetworkException& e) {
        applicationError = e.ApplicationError();
        error = e.NWError();
    } catch (...) {
    }

    bool unloadFailed = false;
    // This local shared_ptr keeps the unloader alive during the await even if the slot is replaced
    // meanwhile.
    auto unloader = ApplicationUnloader();
    if (!unloader) {
        static const Utils::Logger log("Quorvel.Common.Networking.NetworkApi");
        log.Error(
            "No application unloader is set: the app stays where it is after a fatal request failure ({0})",
            Common::ToString(applicationError));
        unloadFailed = true;
    } else {
        try {
            co_await unloader->UnloadApplication(applicationError, true, ne);
        } catch (...) {
            unloadFailed = true;
        }
    }
    // Runs for an absent unloader as well as for a throwing one. It stands outside the try, so an
    // exception from the callback itself does reach whoever awaits this task.
    if (unloadFailed && onFailure) onFailure(error);
}

}  // namespace Quorvel::Common::Networking
