#pragma once
// Downloads a remote picture with the engine's web request: a plain GET of
// the absolute URL, no API headers. An error reply or no reply throws.

#include "src/Shared/Services/IRemoteImageSource.h"

namespace Quorvel::Common::Services {

class WebImageSource final : public IRemoteImageSource {
public:
    static constexpr double TIMEOUT_SECONDS = 30;
    Engine::Task<std::vector<std::uint8_t>> Download(std::string url,
                                                     Engine::CancellationToken token) override;
};

}  // namespace Quorvel::Common::Services
