#include "src/Shared/Services/BottomBarService.h"

namespace Quorvel::Common::Services {

void BottomBarService::ShowScreen(const std::string& screenKey, const std::any& state) {
    activeScreenName = screenKey;
    OnBottomBarClick.Invoke(screenKey, state);
}

}  // namespace Quorvel::Common::Services
