#pragma once
// Where the asset service gets the bytes of a remote picture: one GET of an
// absolute URL, sent without the server API's headers. The token stops the
// download; a stopped or failed download ends in an exception.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Cancellation.h"
#include "engine/core/Task.h"

namespace Quorvel::Common::Services {

class IRemoteImageSource {
public:
    virtual ~IRemoteImageSource() = default;
    virtual Engine::Task<std::vector<std::uint8_t>> Download(std::string url,
                                                             Engine::CancellationToken token) = 0;
};

}  // namespace Quorvel::Common::Services
