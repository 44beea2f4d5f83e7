#pragma once
// The look (theme) of a special event: its name, icon and background.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "src/Shared/Networking/Records/SpecialEventType.h"

namespace Quorvel::Common::Services {

struct SpecialEventsData {
    Networking::SpecialEventType Key = Networking::SpecialEventType::Unknown;
    std::shared_ptr<Engine::Sprite> Icon;
    std::string eventName;
    std::string ThemeName = "default";
    std::string InfoUrl;
    float BackgroundGradientAngle = 0;
    float BackgroundGradientWeight = 0;
    std::vector<Engine::Color> BackgroundColors;
};

}  // namespace Quorvel::Common::Services
