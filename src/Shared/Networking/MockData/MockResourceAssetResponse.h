#pragma once
// A canned texture from the built-in resources at Path, loaded anew on every
// read of Response (absent when no such resource exists).

#include <string>

#include "src/Shared/Networking/MockData/IMockResponse.h"
#include "src/Shared/Networking/Requests/TextureLoader.h"

namespace Quorvel::Common::Networking::MockData {

class MockResourceAssetResponse : public IMockResponse {
public:
    bool MockDataFound() const override { return mockDataFound; }
    void SetMockDataFound(bool found) { mockDataFound = found; }
    std::any Response() const override { return std::any(Requests::TextureLoader::FromResource(Path)); }

    std::string Path;

private:
    bool mockDataFound = false;
};

}  // namespace Quorvel::Common::Networking::MockData
