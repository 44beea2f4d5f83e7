/*
 * Looks an address up in the mock data first and reads the matching bundled resource; an address
 * without a match goes on, with its cancellation token, to the next source.
 */
#include "src/Shared/Services/Implementations/MockDataImageSource.h"

#include <stdexcept>

#include "engine/io/Resources.h"
#include "src/Shared/Networking/MockData/MockDataService.h"
#include "src/Shared/Networking/MockData/MockResourceAssetResponse.h"
#include "src/Shared/Networking/Requests/GetImageRequest.h"
#include "src/Shared/ServiceLocator.h"

namespace Quorvel::Common::Services {

namespace {

// The resource path the loaded mock data gives the picture, if any.
std::optional<std::string> BundledPath(const std::string& url) {
    namespace Mock = Networking::MockData;
    auto mockData = ServiceLocator::Get<Mock::MockDataService>();
    if (!mockData) return std::nullopt;
    const Networking::Requests::GetImageRequest request(url);
    auto found =
        std::dynamic_pointer_cast<Mock::MockResourceAssetResponse>(mockData->GetDataForRequest(request));
    // The cast gives null both for no answer and for an answer of another kind, so either case
    // leads to the next source.
    if (!found || !found->MockDataFound()) return std::nullopt;
    return found->Path;
}

}  // namespace

Engine::Task<std::vector<std::uint8_t>> MockDataImageSource::Download(std::string url,
                                                                      Engine::CancellationToken token) {
    if (const auto path = BundledPath(url)) {
        auto bytes = Engine::Resources::LoadBytes(*path);
        // Once the mock data names a path, a failed load ends in an exception and does not fall
        // back to the next source.
        if (!bytes) throw std::runtime_error("the built-in picture " + *path + " is missing");
        co_return std::move(*bytes);
    }
    // A missing next source matters only for addresses that the mock data does not answer.
    if (!next) throw std::runtime_error("no picture source");
    co_return co_await next->Download(std::move(url), std::move(token));
}

}  // namespace Quorvel::Common::Services
