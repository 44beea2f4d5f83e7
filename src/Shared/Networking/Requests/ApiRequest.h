#pragma once
// ApiRequest<TResponse>: the abstract base of every request class. It adds to
// ApiRequestCore the typed end of a request's life: reading the reply into
// TResponse and the success hook.
//
// Reading a reply (ExtractResponse):
//  - from a web reply: its downloaded text, read in place (a view, no copy);
//  - from a canned value of the mock server: an absent value reads as absent
//    text, a text as itself, anything else fails with InvalidCastException;
//  - from text (ExtractResponseText, the one overload the others end in):
//    for a record, through ApiDataCustomJsonConverter<TResponse>: the reply
//    object's "data" after ResetState; a record shared by reference reads as
//    null. Any other type: absent text gives its default value; anything else
//    is for the subclass to read.
//
// Hooks: RequestSuccessAsync awaits OnRequestSuccessAsync, then marks the
// request complete and disposes it (RequestFailureAsync does the same with
// OnRequestFailureAsync). When the override fails, the request stays
// unmarked and undisposed and the hook's task fails with that exception.

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/Shared/Networking/ApiDataCustomJsonConverter.h"
#include "src/Shared/Networking/NotImplementedException.h"
#include "src/Shared/Networking/Requests/ApiRequestCore.h"
#include "src/Shared/Networking/Requests/InvalidCastException.h"

namespace Quorvel::Common::Networking::Requests {

template <typename TResponse>
class ApiRequest : public ApiRequestCore, public virtual IApiRequest<TResponse> {
public:
    using Response = typename IApiRequest<TResponse>::Response;

    Response ExtractResponse(const Engine::WebResponse& www) override {
        // A view of the body: the reply is read where it lies.
        return ExtractResponseText(std::string_view(www.Text()));
    }

    Response ExtractResponse(const std::any& data) override {
        if (!data.has_value()) return ExtractResponseText(std::nullopt);
        if (const auto* text = std::any_cast<std::string>(&data)) return ExtractResponseText(*text);
        if (const auto* text = std::any_cast<std::optional<std::string>>(&data)) {
            if (!*text) return ExtractResponseText(std::nullopt);
            return ExtractResponseText(**text);
        }
        throw InvalidCastException("Cannot read a reply of " + ClassName() +
                                   " from a value that is not a text");
    }

    virtual Response ExtractResponseText(std::optional<std::string_view> data) {
        if constexpr (std::is_base_of_v<INetworkObject, TResponse>) {
            return ApiDataCustomJsonConverter<TResponse>::ReadJson(data.value_or(std::string_view()));
        } else {
            if (!data) return Response{};
            throw NotImplementedException("Reading a " + ClassName() + " reply without a record type");
        }
    }

    Engine::Task<void> RequestSuccessAsync(Response response) final {
        co_await OnRequestSuccessAsync(std::move(response));
        OnComplete();
        Dispose();
    }

protected:
    explicit ApiRequest(int maxAttempts = DEFAULT_MAX_ATTEMPTS) : ApiRequestCore(maxAttempts) {}

    virtual Engine::Task<void> OnRequestSuccessAsync(Response) { return Engine::CompletedTask(); }
};

}  // namespace Quorvel::Common::Networking::Requests
