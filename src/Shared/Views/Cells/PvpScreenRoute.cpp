/*
 * Looks up the screen manager on each call and moves the shared player pointer into it as the
 * screen's state.
 */
#include "src/Shared/Views/Cells/PvpScreenRoute.h"

#include "src/Shared/ServiceLocator.h"
#include "src/Shared/Views/Screens/ScreenManager.h"

namespace Quorvel::Common::Views {

void PvpScreenRoute::Open(State user) {
    auto screens = Services::ServiceLocator::Get<ScreenManager>();
    if (!screens) return;
    screens->ShowWithState<Screen, State>(SCREEN_KEY, std::move(user));
}

}  // namespace Quorvel::Common::Views
