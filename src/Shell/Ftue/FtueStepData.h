#pragma once
// FtueStepData: one designer-set step of the guide.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/Shell/Ftue/IFtueElement.h"
#include "src/Shell/Ftue/ITriggerCondition.h"

namespace Quorvel::Shell::Ftue {

struct FtueStepData {
    std::string Id;
    // Seconds waited after the trigger holds.
    float StartDelay = 0;
    // None: the step starts at once.
    std::shared_ptr<ITriggerCondition> Trigger;
    // Empty: no tooltip.
    std::string InstructionText;
    // Where the tooltip goes, in viewport units (0 to 1 across and up).
    Engine::Vector2 InstructionPosition{0.5f, 0.5f};
    // Empty: the tooltip has no button.
    std::string ButtonText;
    // The target's world position is already in screen pixels (every UI
    // canvas of this client draws in screen space).
    bool UsesOverlayCanvas = true;
    std::vector<std::string> MockDataKeysToLoad;
    std::vector<std::string> MockDataKeysToUnload;
    // None: no spotlight and no arrow.
    std::shared_ptr<IFtueElement> ActiveElement;
};

}  // namespace Quorvel::Shell::Ftue
