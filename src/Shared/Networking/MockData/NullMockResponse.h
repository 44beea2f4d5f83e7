#pragma once
// A not-found result of the keyed, per-round and guide-driven sources.

#include "src/Shared/Networking/MockData/IMockResponse.h"

namespace Quorvel::Common::Networking::MockData {

class NullMockResponse : public IMockResponse {
public:
    bool MockDataFound() const override { return false; }
    std::any Response() const override { return {}; }
};

}  // namespace Quorvel::Common::Networking::MockData
