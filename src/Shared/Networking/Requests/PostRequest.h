#pragma once
// PostRequest<TResponse, TData>: a POST to the API host whose body is the
// compact JSON of one record (its ToJson object, no envelope), sent as
// "application/json". Query parameters, when a class sets any, travel in the
// URL as for a GET.
//
// TData held by reference (a record shared by reference such as
// NullNetworkObject or GenericWriteNetworkObject, the event interface, or any
// type that is not a record) lives in a std::shared_ptr; when it is null the
// POST goes out with an empty body and no "Content-Type". A value record is
// always sent. The body is written anew on every attempt; Dispose resets the
// data to its default.

#include <boost/json/serialize.hpp>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/StringRecycler.h"
#include "src/Shared/Networking/Records/INWGameEvent.h"
#include "src/Shared/Networking/Requests/ApiRequest.h"

namespace Quorvel::Common::Networking::Requests {

template <typename TData>
inline constexpr bool IsDataHeldByReference =
    !std::is_base_of_v<INetworkObject, TData> || IsReferenceRecord<TData>;

template <typename TResponse, typename TData>
class PostRequest : public ApiRequest<TResponse> {
public:
    using DataHolder = std::conditional_t<IsDataHeldByReference<TData>, std::shared_ptr<TData>, TData>;

    void SetAdditionalRequestData(Engine::WebRequest& www) override {
        std::string body;
        if constexpr (IsDataHeldByReference<TData>) {
            if (!requestData) return;
        }
        if constexpr (std::is_same_v<TData, INWGameEvent>) {
            // Written straight into the body, in recycled room: a match's
            // events are posted often.
            body = Engine::StringRecycler::Take(kEventBodyRoom);
            Data().WriteJson(body);
        } else if constexpr (std::is_base_of_v<INetworkObject, TData>) {
            body = boost::json::serialize(Data().ToJson());
        } else {
            throw NotImplementedException("Writing the body of " + this->ClassName());
        }
        www.SetRawBody(std::move(body), Engine::StringRecycler::Copy(kJsonType));
        www.SetRequestHeader("Content-Type", Engine::StringRecycler::Copy(kJsonType));
    }

    const DataHolder& RequestData() const { return requestData; }

protected:
    explicit PostRequest(int maxAttempts = ApiRequestCore::DEFAULT_MAX_ATTEMPTS)
        : ApiRequest<TResponse>(maxAttempts) {}

    std::shared_ptr<Engine::WebRequest> CreateWebRequestInternal(const std::string& host) override {
        return this->MakeWebRequest(host, "POST");
    }

    void DisposeInternal() override { requestData = DataHolder{}; }

    DataHolder requestData{};

private:
    // Room for an event's body at once (most are a few dozen bytes).
    static constexpr std::size_t kEventBodyRoom = 96;
    static constexpr std::string_view kJsonType = "application/json";

    const TData& Data() const {
        if constexpr (IsDataHeldByReference<TData>) {
            return *requestData;
        } else {
            return requestData;
        }
    }
};

}  // namespace Quorvel::Common::Networking::Requests
