#pragma once
// FakeMetricService: The metric service of fake-server runs: drops every event.

#include "src/Shared/Services/IMetricService.h"

namespace Quorvel::Common::Services {

class FakeMetricService final : public IMetricService {
public:
    void SendEvent(const std::string&) override {}
};

}  // namespace Quorvel::Common::Services
