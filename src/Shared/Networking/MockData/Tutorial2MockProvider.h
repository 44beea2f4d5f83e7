#pragma once
// The canned traffic of the tutorial's scripted match "Tutorial2".

#include "src/Shared/Networking/MockData/TutorialMatchProvider.h"

namespace Quorvel::Common::Networking::MockData {

class Tutorial2MockProvider : public TutorialMatchProvider {
public:
    Tutorial2MockProvider() : TutorialMatchProvider("Tutorial2") {}
};

}  // namespace Quorvel::Common::Networking::MockData
