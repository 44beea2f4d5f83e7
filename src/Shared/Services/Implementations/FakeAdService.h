#pragma once
// FakeAdService: The ad service of fake-server runs: shows nothing.

#include "src/Shared/Services/IAdService.h"

namespace Quorvel::Common::Services {

class FakeAdService final : public IAdService {
public:
    void Init(const ApplicationConfigData&, const std::string&) override {}
};

}  // namespace Quorvel::Common::Services
