/*
 * Gives three bottom-bar tabs the state they open with, so that a tab can be opened by its key
 * alone.
 */
#include "src/Shell/ShellTabRoutes.h"

#include <memory>

#include "src/Shared/Navigation/ShellTransitionData.h"
#include "src/Shared/Networking/Records/LeaderboardType.h"
#include "src/Shared/Services/BottomBarScreens.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Shell {

using Common::Networking::LeaderboardType;
using Common::Services::BottomBarScreens;
using Common::Views::ScreenManager;
using Common::Views::ScreenView;

void ShellTabRoutes::Register() {
    using Transition = std::shared_ptr<ShellTransitionData>;
    // The template arguments tie the key to a view of this state type, so a screen that changes
    // its state type needs its entry changed too. The default-built pointer is null, meaning no
    // hand-over record.
    ScreenManager::SetBottomBarScreen<ScreenView<Transition>, Transition>(
        std::string(BottomBarScreens::TOWER), Transition());
    ScreenManager::SetBottomBarScreen<ScreenView<Transition>, Transition>(std::string(BottomBarScreens::HOME),
                                                                          Transition());
    ScreenManager::SetBottomBarScreen<ScreenView<LeaderboardType>, LeaderboardType>(
        std::string(BottomBarScreens::LEADERBOARD), LeaderboardType::activity);
}

}  // namespace Quorvel::Shell
