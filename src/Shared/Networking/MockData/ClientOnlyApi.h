#pragma once
// ClientOnlyApi: answers a request from the mock data service instead of the
// server. The request pipeline holds it and hands it the requests for which
// HasMockDataForRequest is true, after it has traced the request, waited for
// sign-in where asked and counted the attempt; it is never the INetworkApi
// service itself.
//
// ExecuteRequest: looks the data up at once (no data: a std::runtime_error
// "No data found for <full class name>", before any wait), waits 150 ms on
// the main loop, reads the canned value, extracts the response and awaits the
// success hook, then returns the response. A failure passes out unchanged;
// the pipeline runs the failure hook and wraps it. It does not build a URL,
// set headers, check tokens, apply a time-out, retry, count attempts, look at
// cancellation or log. The caller-information argument is not used.

#include <memory>
#include <source_location>
#include <stdexcept>

#include "engine/core/Task.h"
#include "src/Shared/Networking/MockData/MockDataService.h"

namespace Quorvel::Common::Networking::MockData {

class ClientOnlyApi {
public:
    static constexpr int MOCK_RESPONSE_DELAY_MS = 150;

    explicit ClientOnlyApi(std::shared_ptr<MockDataService> mockDataService)
        : mockDataService(std::move(mockDataService)) {}

    bool HasMockDataForRequest(const Requests::IApiRequest<>& request) const {
        return mockDataService && mockDataService->HasMockDataForRequest(request);
    }

    template <typename TResponse>
    Engine::Task<typename Requests::IApiRequest<TResponse>::Response> ExecuteRequest(
        Requests::IApiRequest<TResponse>& request,
        std::source_location where = std::source_location::current()) {
        // Looked up before the task starts: a missing answer fails without the wait.
        std::shared_ptr<IMockResponse> mockResponse =
            mockDataService ? mockDataService->GetDataForRequest(request) : nullptr;
        return Answer(request, std::move(mockResponse), where);
    }

private:
    template <typename TResponse>
    static Engine::Task<typename Requests::IApiRequest<TResponse>::Response> Answer(
        Requests::IApiRequest<TResponse>& request, std::shared_ptr<IMockResponse> mockResponse,
        std::source_location) {
        if (!mockResponse || !mockResponse->MockDataFound()) {
            throw std::runtime_error("No data found for " + request.FullClassName());
        }
        co_await Engine::Delay(MOCK_RESPONSE_DELAY_MS);
        auto response = request.ExtractResponse(mockResponse->Response());
        mockResponse.reset();
        co_await request.RequestSuccessAsync(response);
        co_return response;
    }

    std::shared_ptr<MockDataService> mockDataService;
};

}  // namespace Quorvel::Common::Networking::MockData
