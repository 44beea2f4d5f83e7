/*
 * Lets a key through only if a screen is registered for it, then stores the key and passes it with
 * its state to the click event's listeners.
 */
#include "src/Shared/Services/BottomBarService.h"

#include "engine/scene/Templates.h"

namespace Quorvel::Common::Services {

BottomBarService::BottomBarService(ScreenCheck check) : hasScreen(std::move(check)) {
    // Calling an empty std::function throws, so the registry look-up fills in.
    if (!hasScreen) hasScreen = [](const std::string& key) { return Engine::Templates::Has(key); };
}

void BottomBarService::ShowScreen(const std::string& screenKey, const std::any& state) {
    if (!hasScreen(screenKey)) {
        logger.Warn("No screen is registered under '" + screenKey + "': the current screen stays");
        return;
    }
    activeScreenName = screenKey;
    OnBottomBarClick.Invoke(screenKey, state);
}

}  // namespace Quorvel::Common::Services
