#pragma once
// Remembers which bottom-bar screen is active and tells its listeners when a
// bottom-bar screen is to be shown. The name is stored before the listeners
// run, so a listener that reads ActiveScreenName sees the new key.

#include <any>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace Quorvel::Common::Services {

class BottomBarService {
public:
    // (screenKey, state): the screen manager shows the screen, the bar marks
    // its button.
    Engine::Event<const std::string&, const std::any&> OnBottomBarClick;

    const std::optional<std::string>& ActiveScreenName() const { return activeScreenName; }
    void ShowScreen(const std::string& screenKey, const std::any& state = {});
    void Reset() { activeScreenName.reset(); }

private:
    std::optional<std::string> activeScreenName;
};

}  // namespace Quorvel::Common::Services
