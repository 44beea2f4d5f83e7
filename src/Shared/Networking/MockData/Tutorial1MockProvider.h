#pragma once
// The canned traffic of the tutorial's scripted match "Tutorial1".

#include "src/Shared/Networking/MockData/TutorialMatchProvider.h"

namespace Quorvel::Common::Networking::MockData {

class Tutorial1MockProvider : public TutorialMatchProvider {
public:
    Tutorial1MockProvider() : TutorialMatchProvider("Tutorial1") {}
};

}  // namespace Quorvel::Common::Networking::MockData
