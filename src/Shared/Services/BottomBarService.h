#pragma once
// Remembers which bottom-bar screen is active and tells its listeners when a
// bottom-bar screen is to be shown. The name is stored before the listeners
// run, so a listener that reads ActiveScreenName sees the new key.
//
// A key that names no screen template changes nothing: the stored key, the
// bar's highlight and the screen on top all stay, and one warning says so
// (the screen manager would otherwise take the active screen away first).

#include <any>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "src/Shared/Utils/Logger.h"

namespace Quorvel::Common::Services {

class BottomBarService {
public:
    // Whether a screen template exists under a key; by default the template registry.
    using ScreenCheck = std::function<bool(const std::string&)>;
    explicit BottomBarService(ScreenCheck hasScreen = {});

    // (screenKey, state): the screen manager shows the screen, the bar marks
    // its button.
    Engine::Event<const std::string&, const std::any&> OnBottomBarClick;

    const std::optional<std::string>& ActiveScreenName() const { return activeScreenName; }
    void ShowScreen(const std::string& screenKey, const std::any& state = {});
    // Whether ShowScreen would show a screen for the key.
    bool HasScreen(const std::string& screenKey) const { return hasScreen(screenKey); }
    void Reset() { activeScreenName.reset(); }

private:
    std::optional<std::string> activeScreenName;
    ScreenCheck hasScreen;
    Utils::Logger logger{std::string("Quorvel.Common.Services.BottomBarService")};
};

}  // namespace Quorvel::Common::Services
