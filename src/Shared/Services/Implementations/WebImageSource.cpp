/*
 * Fetches a picture's bytes in one awaited request, so a caller ends with either the reply's bytes
 * or an exception.
 */
#include "src/Shared/Services/Implementations/WebImageSource.h"

#include <stdexcept>

#include "engine/net/WebRequest.h"

namespace Quorvel::Common::Services {

Engine::Task<std::vector<std::uint8_t>> WebImageSource::Download(std::string url,
                                                                 Engine::CancellationToken token) {
    auto request = Engine::WebRequest::Get(url);
    request.SetTimeoutSeconds(TIMEOUT_SECONDS);
    Engine::WebResponse reply = co_await request.SendAsync(token);
    if (!reply.IsSuccess()) {
        // The reply's own error text comes first; when it is empty the status is reported, so a
        // bare 404 reads "HTTP status 404".
        throw std::runtime_error(reply.error.empty() ? "HTTP status " + std::to_string(reply.status)
                                                     : reply.error);
    }
    co_return reply.Bytes();
}

}  // namespace Quorvel::Common::Services
