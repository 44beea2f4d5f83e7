#pragma once
// A remote picture that the loaded mock data answers from the built-in
// resources (the tutorial's bot picture "FTUE_Astro") is read from there; every
// other picture is downloaded by the next source.

#include <memory>

#include "src/Shared/Services/IRemoteImageSource.h"

namespace Quorvel::Common::Services {

class MockDataImageSource final : public IRemoteImageSource {
public:
    explicit MockDataImageSource(std::shared_ptr<IRemoteImageSource> next) : next(std::move(next)) {}
    Engine::Task<std::vector<std::uint8_t>> Download(std::string url,
                                                     Engine::CancellationToken token) override;

private:
    std::shared_ptr<IRemoteImageSource> next;
};

}  // namespace Quorvel::Common::Services
